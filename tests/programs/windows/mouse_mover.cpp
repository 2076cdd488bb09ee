// Moves the mouse to and fro by one pixel with SendInput, which returns once the low-level mouse
// hooks of every program have seen the move, and prints the median time of one move in
// microseconds.
//   mouse_mover <moves>            with the hooks that are there
//   mouse_mover <moves> <micros>   with a hook of its own that takes that long, to show that the
//                                  time of a hook is counted

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

DWORD hook_micros = 0;

void spin_for(DWORD micros) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    do {
        QueryPerformanceCounter(&now);
    } while ((now.QuadPart - start.QuadPart) * 1'000'000 < frequency.QuadPart * micros);
}

LRESULT CALLBACK slow_hook(int code, WPARAM message, LPARAM data) {
    spin_for(hook_micros);
    return CallNextHookEx(nullptr, code, message, data);
}

DWORD WINAPI hook_thread(void* ready) {
    SetWindowsHookExW(WH_MOUSE_LL, slow_hook, GetModuleHandleW(nullptr), 0);
    SetEvent(ready);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
    }
    return 0;
}

}  // namespace

int main(int count, char** words) {
    const int moves = count > 1 ? std::atoi(words[1]) : 0;
    if (moves <= 0) return 1;
    if (count > 2) {
        hook_micros = static_cast<DWORD>(std::atoi(words[2]));
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        CreateThread(nullptr, 0, hook_thread, ready, 0, nullptr);
        WaitForSingleObject(ready, INFINITE);
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> micros;
    for (int i = 0; i < moves; ++i) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = i % 2 == 0 ? 1 : -1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        LARGE_INTEGER before;
        LARGE_INTEGER after;
        QueryPerformanceCounter(&before);
        if (SendInput(1, &input, sizeof input) != 1) return 1;
        QueryPerformanceCounter(&after);
        micros.push_back(1e6 * static_cast<double>(after.QuadPart - before.QuadPart) /
                         static_cast<double>(frequency.QuadPart));
    }
    std::nth_element(micros.begin(), micros.begin() + moves / 2, micros.end());
    std::printf("%.1f\n", micros[moves / 2]);
    return 0;
}
