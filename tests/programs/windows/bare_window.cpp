// The floor that kestil.exe is measured against: one OpenGL window of the same libraries that wakes
// every 40 ms and draws only when it must.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <imgui.h>

int main() {
    if (!SDL_Init(SDL_INIT_VIDEO)) return 1;
    SDL_Window* window = SDL_CreateWindow("", 920, 690, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (SDL_GL_CreateContext(window) == nullptr) return 1;
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().DisplaySize = {920, 690};
    ImGui::GetIO().Fonts->Build();
    SDL_ShowWindow(window);

    for (SDL_Event event{.type = SDL_EVENT_WINDOW_EXPOSED}; event.type != SDL_EVENT_QUIT;) {
        ImGui::NewFrame();
        ImGui::Render();
        if (event.type == SDL_EVENT_WINDOW_EXPOSED) {
            glClearColor(0.5F, 0.5F, 0.5F, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // Something has to be drawn, or the driver would be spared its real work.
            glRectf(0.5F, 0.5F, 1, 1);
            SDL_GL_SwapWindow(window);
            // Tells whoever holds the stopwatch that a frame is there.
            SDL_SetWindowTitle(window, "Bare");
        }
        if (!SDL_WaitEventTimeout(&event, 40)) event.type = 0;
    }
}
