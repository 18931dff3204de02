/*
 * Tells the registry which render components a scene may name and which JSON keys fill which
 * members. The scene loader looks a type up by its name here, creates the component and runs the
 * reader of each key it finds. A key that is not registered makes the load fail, and a member
 * whose key is left out keeps the default from its class.
 */
#include "platform/core/registry.h"
#include "platform/engine_types.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"

namespace zb {

namespace {

// The spellings a scene may use for a pose, shared by Animator and ClipPlayer. Renaming one breaks
// the scenes that use it.
const std::vector<std::pair<std::string, PoseKind>> kPoses = {
    {"None", PoseKind::None},     {"Bob", PoseKind::Bob},     {"Pulse", PoseKind::Pulse},
    {"Wiggle", PoseKind::Wiggle}, {"Blink", PoseKind::Blink}, {"Sway", PoseKind::Sway},
    {"Appear", PoseKind::Appear}};

const std::vector<std::pair<std::string, TextStyle>> kTextStyles = {
    {"Title", TextStyle::Title}, {"Body", TextStyle::Body}, {"Button", TextStyle::Button}};

} // namespace

// Has to run before a scene with these types is loaded, since the loader rejects a type name it
// can't find.
void RegisterRenderTypes(Registry& r) {
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("aspect", &Camera::aspect)
        .Field("background", &Camera::background);
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX);
    r.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("size", &Image::size)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget);
    r.Add<Text>("Text")
        .Field("text", &Text::text)
        .Enum("style", &Text::style, kTextStyles)
        .Field("size", &Text::size)
        .Field("color", &Text::color)
        .Field("sortingOrder", &Text::sortingOrder)
        .Field("translate", &Text::translate);
    // A click holds a list of calls, each a record with a target, a method name and at most one
    // argument in effect.
    r.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Records<ButtonCall>("onClick", &Button::onClick, [](RecordBuilder<ButtonCall>& b) {
            b.Field("target", &ButtonCall::target)
                .Custom("method",
                        [](ButtonCall& c, const Json& v, LoadContext& ctx) {
                            // The argument's kind is handed over as a function, not a value,
                            // because "int" or "bool" may be read after "method". Asked for too
                            // early, `c.arg` could still say that there is no argument.
                            FieldCodec<std::string>::Read(c.method, v, ctx);
                            // The record stays put: its list was sized first.
                            CheckBinding(ctx, c.target, c.method, [&c] {
                                // A record with "int": 3 gives Int, and one with neither key gives
                                // None.
                                return c.arg == ButtonCall::Arg::Int    ? MessageArg::Kind::Int
                                       : c.arg == ButtonCall::Arg::Bool ? MessageArg::Kind::Bool
                                                                        : MessageArg::Kind::None;
                            });
                        })
                .Custom("int",
                        [](ButtonCall& c, const Json& v, LoadContext& ctx) {
                            FieldCodec<int>::Read(c.intValue, v, ctx);
                            // Marks the argument as given. The value alone can't show that, as a
                            // written 0 looks like an untouched one.
                            c.arg = ButtonCall::Arg::Int;
                        })
                .Custom("bool", [](ButtonCall& c, const Json& v, LoadContext& ctx) {
                    FieldCodec<bool>::Read(c.boolValue, v, ctx);
                    // Both keys set the same `arg`, so in a record holding both, the one read last
                    // decides the kind.
                    c.arg = ButtonCall::Arg::Bool;
                });
        });
    r.Add<Animator>("Animator")
        .Enum("pose", &Animator::pose, kPoses)
        .Field("amount", &Animator::amount)
        .Field("speed", &Animator::speed);
    // Takes the same pose keys as Animator, plus a length, looping and automatic start. Play and
    // Stop are registered by name next to the fields.
    r.Add<ClipPlayer>("ClipPlayer")
        .Enum("pose", &ClipPlayer::pose, kPoses)
        .Field("amount", &ClipPlayer::amount)
        .Field("speed", &ClipPlayer::speed)
        .Field("duration", &ClipPlayer::duration)
        .Field("loop", &ClipPlayer::loop)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Method("Play", &ClipPlayer::Play)
        .Method("Stop", &ClipPlayer::Stop);
    // The running state (playing, elapsed time, live particles) is not registered, so a scene
    // can't set it; emission begins through "playOnAwake" or Play.
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("sprite", &ParticleSystem::sprite)
        .Field("color", &ParticleSystem::color)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("size", &ParticleSystem::size)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

} // namespace zb
