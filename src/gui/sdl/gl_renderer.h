#pragma once

#include <map>
#include <memory>

#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>

#include "gui/mesh.h"

namespace kestil::gui {

// One OpenGL context, with one copy of each texture, that draws into every window in turn.
class GlRenderer {
public:
    // Null when the machine has no driver that can do the job.
    static std::unique_ptr<GlRenderer> create(SDL_Window* first_window);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void prepare_window(SDL_Window* window);
    void draw(SDL_Window* window, const Mesh& mesh, const GlyphAtlas& atlas);

private:
    struct Functions;

    explicit GlRenderer(SDL_GLContext context);
    void set_up_frame(const Mesh& mesh);
    GLuint new_texture(GLint filter);
    void upload_atlas(const GlyphAtlas& atlas);
    GLuint texture_name(const Texture& texture);
    void free_abandoned_textures();

    SDL_GLContext context_;
    std::unique_ptr<Functions> gl_;
    GLuint atlas_name_ = 0;
    std::uint64_t atlas_revision_ = 0;
    std::map<Texture::weak_type, GLuint, std::owner_less<>> textures_;
};

}  // namespace kestil::gui
