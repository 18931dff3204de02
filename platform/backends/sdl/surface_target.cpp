/*
 * Pairs an ARGB8888 surface with a software renderer bound to it, so drawing lands in memory and
 * can be read back by pixel or saved as PNG. Create hands out an object only when both parts
 * exist, which is why Pixel and SavePng use surface_ without a check.
 */
#include "platform/backends/sdl/surface_target.h"

#include <SDL_image.h>
#include <cstdio>
#include <filesystem>

namespace zb::sdl {

std::unique_ptr<SurfaceTarget> SurfaceTarget::Create(int width, int height, std::string& error) {
    std::unique_ptr<SurfaceTarget> t(new SurfaceTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t->surface_) t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    // Also reached when the surface failed, as the renderer is then never made; the destructor of
    // t frees whichever part exists.
    if (!t->renderer_) {
        error = std::string("cannot make a picture of ") + std::to_string(width) + "x" +
                std::to_string(height) + ": " + SDL_GetError();
        return nullptr;
    }
    return t;
}

SurfaceTarget::~SurfaceTarget() {
    // The renderer goes first because it draws into the surface's pixels.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t SurfaceTarget::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch counts bytes and may exceed width * 4, so the row is found through a byte pointer.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

bool SurfaceTarget::SavePng(const std::string& path, std::string& error) const {
    std::string temp = path + ".part";
    // The picture is opaque: drop the alpha channel that the renderer leaves
    // as it may.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(rgb, temp.c_str());
    SDL_FreeSurface(rgb);
    std::error_code ec;
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // This call overwrites ec, so the message is built before it.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace zb::sdl
