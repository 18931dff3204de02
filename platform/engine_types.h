#pragma once
// The engine's own component types. Each module registers its types in its
// register_<module>.cpp, beside its classes; a new engine component is one
// entry there.
namespace zb {

class Registry;

// Every engine type: what a world needs to load scene files.
void RegisterEngineTypes(Registry& registry);

void RegisterAudioTypes(Registry& registry);     // AudioSource
void RegisterPhysics2DTypes(Registry& registry); // BoxCollider2D
// Camera, SpriteRenderer, Canvas, Image, Text, Button, Animator, ClipPlayer,
// ParticleSystem
void RegisterRenderTypes(Registry& registry);

} // namespace zb
