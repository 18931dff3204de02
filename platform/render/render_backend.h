#pragma once
// What draws a frame (frame step 9). Headless runs have none.
namespace zb {

class World;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(World& world) = 0;
};

} // namespace zb
