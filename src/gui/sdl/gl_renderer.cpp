/*
 * Draws one window's mesh with fixed-function OpenGL, through a single context that is made
 * current on the window being drawn. Each frame sets up the whole state anew, drops textures whose
 * pictures are gone, uploads the glyph atlas if its revision has moved, and then issues one
 * clipped drawing call per batch before the buffers are swapped. Pictures are uploaded on first
 * use and cached under weak pointers, so the cache keeps no picture alive.
 */
#include "gui/sdl/gl_renderer.h"

#include <cstdlib>

namespace kestil::gui {

// OpenGL 1.1 is all that is called, looked up at run time so that nothing links against a driver.
struct GlRenderer::Functions {
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a member's name
#define KESTIL_GL(name) \
    decltype(&gl##name) name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name))
    // NOLINTEND(bugprone-macro-parentheses)
    KESTIL_GL(BindTexture);
    KESTIL_GL(BlendFunc);
    KESTIL_GL(Clear);
    KESTIL_GL(ColorPointer);
    KESTIL_GL(DeleteTextures);
    KESTIL_GL(DrawElements);
    KESTIL_GL(Enable);
    KESTIL_GL(EnableClientState);
    KESTIL_GL(GenTextures);
    KESTIL_GL(GetString);
    KESTIL_GL(LoadIdentity);
    KESTIL_GL(MatrixMode);
    KESTIL_GL(Ortho);
    KESTIL_GL(PixelStorei);
    KESTIL_GL(Scissor);
    KESTIL_GL(TexCoordPointer);
    KESTIL_GL(TexImage2D);
    KESTIL_GL(TexParameteri);
    KESTIL_GL(VertexPointer);
    KESTIL_GL(Viewport);
#undef KESTIL_GL
};

std::unique_ptr<GlRenderer> GlRenderer::create(SDL_Window* first_window) {
    SDL_GLContext context = SDL_GL_CreateContext(first_window);
    if (context == nullptr) return nullptr;
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(context));
    // Windows' driverless 1.1 takes only textures whose sides are powers of two.
    const GLubyte* version = renderer->gl_->GetString(GL_VERSION);
    // The text starts with the major version, so any 1.x is turned down and 2.1 passes. Returning
    // here also destroys the renderer, and the context with it.
    if (version == nullptr || version[0] == '1') return nullptr;
    return renderer;
}

// The look-ups run in the member initialisers of `Functions`, so the context must be current by
// now. Creating it in `create` has made it so.
GlRenderer::GlRenderer(SDL_GLContext context)
    : context_(context), gl_(std::make_unique<Functions>()) {}

GlRenderer::~GlRenderer() {
    // The textures go with the context, so the names still in the map need no deleting.
    SDL_GL_DestroyContext(context_);
}

void GlRenderer::prepare_window(SDL_Window* window) {
    // Otherwise twelve windows would wait for twelve vertical blanks.
    if (SDL_GL_MakeCurrent(window, context_)) SDL_GL_SetSwapInterval(0);
}

void GlRenderer::draw(SDL_Window* window, const Mesh& mesh, const GlyphAtlas& atlas) {
    // `set_up_frame` takes the first vertex, which an empty mesh does not have. Nothing is swapped
    // then, and the window keeps its last picture.
    if (mesh.vertices.empty() || !SDL_GL_MakeCurrent(window, context_)) return;
    set_up_frame(mesh);
    free_abandoned_textures();
    upload_atlas(atlas);
    for (const Mesh::Batch& batch : mesh.batches) {
        gl_->BindTexture(GL_TEXTURE_2D, batch.texture ? texture_name(batch.texture) : atlas_name_);
        // OpenGL measures the clip from the bottom edge, the mesh from the top. In a mesh 600
        // high, a clip from y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
        gl_->Scissor(static_cast<GLint>(batch.clip.min.x),
                     mesh.height - static_cast<GLint>(batch.clip.max.y),
                     static_cast<GLsizei>(batch.clip.width()),
                     static_cast<GLsizei>(batch.clip.height()));
        gl_->DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.index_count), GL_UNSIGNED_INT,
                          &mesh.indices[batch.first_index]);
    }
    SDL_GL_SwapWindow(window);
}

void GlRenderer::set_up_frame(const Mesh& mesh) {
    gl_->Viewport(0, 0, mesh.width, mesh.height);
    // Every pixel is painted over, but some drivers learn a window's new size only in the first
    // drawing call, and carry that one out at the old size.
    gl_->Clear(GL_COLOR_BUFFER_BIT);
    gl_->MatrixMode(GL_PROJECTION);
    gl_->LoadIdentity();
    // Bottom and top are swapped, so that y grows downwards from the top left corner, one unit to
    // the pixel.
    gl_->Ortho(0, mesh.width, mesh.height, 0, -1, 1);
    for (const GLenum feature : {GL_BLEND, GL_SCISSOR_TEST, GL_TEXTURE_2D}) gl_->Enable(feature);
    gl_->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Atlas rows are one byte per pixel without padding. With the default alignment of four, a
    // side of 510 would be read as rows of 512 and come out slanted.
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    for (const GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY}) {
        gl_->EnableClientState(array);
    }
    // The addresses point into this very mesh, so they hold for this frame only.
    const Vertex& first = mesh.vertices.front();
    gl_->VertexPointer(2, GL_FLOAT, sizeof(Vertex), &first.position);
    gl_->TexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first.uv);
    gl_->ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &first.color);
}

// The new texture is left bound.
GLuint GlRenderer::new_texture(GLint filter) {
    GLuint name = 0;
    gl_->GenTextures(1, &name);
    gl_->BindTexture(GL_TEXTURE_2D, name);
    // The default for shrinking reads mipmaps. None are uploaded, so without this line the texture
    // would be incomplete and not drawn.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void GlRenderer::upload_atlas(const GlyphAtlas& atlas) {
    if (atlas_revision_ == atlas.revision) return;
    atlas_revision_ = atlas.revision;
    if (atlas_name_ == 0) atlas_name_ = new_texture(GL_NEAREST);
    gl_->BindTexture(GL_TEXTURE_2D, atlas_name_);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlas.side, atlas.side, 0, GL_ALPHA,
                    GL_UNSIGNED_BYTE, atlas.coverage.data());
}

GLuint GlRenderer::texture_name(const Texture& texture) {
    // A picture not seen before gets a zero entry, and OpenGL never hands out zero as a name. The
    // pixels are uploaded just this once, so later changes to them would not show.
    GLuint& name = textures_[texture];
    if (name == 0) {
        name = new_texture(GL_LINEAR);
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width, texture->height, 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, texture->pixels.data());
    }
    return name;
}

void GlRenderer::free_abandoned_textures() {
    std::erase_if(textures_, [&](const auto& entry) {
        if (entry.first.expired()) gl_->DeleteTextures(1, &entry.second);
        return entry.first.expired();
    });
}

}  // namespace kestil::gui
