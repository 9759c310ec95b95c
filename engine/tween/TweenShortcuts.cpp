// Shortcuts for transforms, built on the generic tweens. Other modules keep the
// shortcuts for their own types (RenderTweens, CameraTweens, UITweens).
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

using tween_detail::Core;

namespace {

// Euler rotation tweens keep: start = start rotation (quat), change = start Euler
// angles, end = end Euler angles, input = the angles given (or, for Fast, the end
// rotation once worked out).
void RotateStartup(Core& c) {
    // Identity (w comes first), until the getter overwrites it through the untyped pointer.
    glm::quat q{1, 0, 0, 0};
    c.getter(&q);
    c.start.As<glm::quat>() = q;
    const glm::vec3 startEuler = QuatToEuler(q);
    // Copied by value, because Fast reuses the same input slot for a quaternion below.
    const glm::vec3 given = c.input.As<glm::vec3>();
    c.change.As<glm::vec3>() = startEuler;
    // Relative angles are added once, so the end stays fixed afterwards: start angles (0, 90, 0)
    // with a given (0, 45, 0) end at (0, 135, 0). The two axis-add modes read only the start
    // rotation and the given angles, so relative changes nothing for them.
    c.end.As<glm::vec3>() = c.relative ? startEuler + given : given;
    // Converted once here so RotateApply need not do it on every call. It replaces the given
    // angles, so it has to come after they have gone into end.
    if (c.rotateMode == RotateMode::Fast) c.input.As<glm::quat>() = EulerToQuat(c.end.As<glm::vec3>());
}

// Builds the rotation from the values RotateStartup stored, not from the transform's current
// rotation. Calls therefore do not add up or drift, and the same eased value and loop count give
// the same result in whatever order they arrive.
void RotateApply(Core& c, float eased, int incrementalLoops) {
    // Completed incremental loops count as whole extra passes: two loops done and the third half
    // way give k = 2.5.
    const float k = static_cast<float>(incrementalLoops) + eased;
    const glm::quat& q0 = c.start.As<glm::quat>();
    glm::quat q;
    switch (c.rotateMode) {
    case RotateMode::Fast:
        // Slerp takes the shorter arc, so a turn from 0 to 270 degrees goes 90 degrees the other
        // way. It uses eased rather than k, so incremental loops repeat the same arc instead of
        // carrying on from its end.
        q = glm::slerp(q0, c.input.As<glm::quat>(), eased);
        break;
    case RotateMode::FastBeyond360: {
        const glm::vec3& from = c.change.As<glm::vec3>();
        // Blending the angles themselves keeps full turns that a quaternion cannot hold: from 0 to
        // 720 degrees, k = 0.5 is at 360 and the object spins twice. With k = 2.5, a tween from 0
        // to 90 has reached 225.
        q = EulerToQuat(from + (c.end.As<glm::vec3>() - from) * k);
        break;
    }
    case RotateMode::LocalAxisAdd:
        // Multiplying on the right turns about the object's own axes as they stood at the start.
        // The angles are scaled before conversion, so k = 0 gives exactly the start rotation.
        q = q0 * EulerToQuat(c.input.As<glm::vec3>() * k);
        break;
    case RotateMode::WorldAxisAdd:
    default:
        // Multiplying on the left turns about the fixed outer axes: the world's for Rotate, the
        // parent's for LocalRotate. Unlisted modes land here too.
        q = EulerToQuat(c.input.As<glm::vec3>() * k) * q0;
        break;
    }
    c.setter(&q);
}

// One table serves every rotate mode, since RotateApply picks the mode from the record. It has
// static storage, so the address given to each tween stays valid for as long as the tween lives.
constexpr tween_detail::Ops kRotateOps{&RotateStartup, &RotateApply};

// Wraps typed accessors for the untyped slots of a tween record. The transform is not read here;
// its start rotation is taken when RotateStartup runs.
template <class G, class S>
Tween NewRotate(Transform* t, G getter, S setter, const glm::vec3& euler, float duration, RotateMode mode) {
    Core* c = tween_detail::NewTweener(&kRotateOps, t, duration);
    // The casts must match what RotateStartup and RotateApply pass, which is the address of a
    // glm::quat. Another type would compile here and corrupt memory at run time.
    c->getter.Assign([getter](void* out) mutable { *static_cast<glm::quat*>(out) = getter(); });
    c->setter.Assign([setter](const void* in) mutable { setter(*static_cast<const glm::quat*>(in)); });
    c->input.As<glm::vec3>() = euler;
    c->rotateMode = mode;
    return Tween(TweenHandle(c));
}

enum class Channel { Position, LocalPosition, Scale };

glm::vec3 Read(const Transform* t, Channel channel) {
    switch (channel) {
    case Channel::Position:
        return t->Position();
    case Channel::LocalPosition:
        return t->LocalPosition();
    case Channel::Scale:
    default:
        return t->LocalScale();
    }
}

void Write(Transform* t, Channel channel, const glm::vec3& v) {
    switch (channel) {
    case Channel::Position:
        t->SetPosition(v);
        break;
    case Channel::LocalPosition:
        t->SetLocalPosition(v);
        break;
    case Channel::Scale:
        t->SetLocalScale(v);
        break;
    }
}

// One axis of a vector; the other two keep whatever they are when each frame writes.
Tweener<float> AxisTween(Transform* t, Channel channel, int axis, float to, float duration) {
    // The lambdas hold t as a plain pointer and do not keep the transform alive; t is also handed
    // over as the tween's target. The axis is used as an index unchecked, so it must be 0, 1 or 2.
    return Tweens::To(
        t, [t, channel, axis] { return Read(t, channel)[axis]; },
        [t, channel, axis](float v) {
            // The vector is read again on each write, so MoveX and MoveY can run together on one
            // transform. A copy kept from the start would undo the other tween's axis each frame.
            glm::vec3 p = Read(t, channel);
            p[axis] = v;
            Write(t, channel, p);
        },
        to, duration);
}

} // namespace

// --- Position ------------------------------------------------------------------------

Tweener<glm::vec3> Tweens::Move(Transform* t, const glm::vec3& to, float duration) {
    // Writes all three components, so if MoveX runs on the same transform at the same time,
    // whichever is applied later in the frame decides x.
    return To(t, [t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to, duration);
}

Tweener<float> Tweens::MoveX(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Position, 0, to, duration);
}
Tweener<float> Tweens::MoveY(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Position, 1, to, duration);
}
Tweener<float> Tweens::MoveZ(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Position, 2, to, duration);
}
Tweener<float> Tweens::LocalMoveX(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::LocalPosition, 0, to, duration);
}
Tweener<float> Tweens::LocalMoveY(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::LocalPosition, 1, to, duration);
}
Tweener<float> Tweens::LocalMoveZ(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::LocalPosition, 2, to, duration);
}
Tweener<float> Tweens::ScaleX(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Scale, 0, to, duration);
}
Tweener<float> Tweens::ScaleY(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Scale, 1, to, duration);
}
Tweener<float> Tweens::ScaleZ(Transform* t, float to, float duration) {
    return AxisTween(t, Channel::Scale, 2, to, duration);
}

Tweener<glm::vec3> Tweens::LocalMove(Transform* t, const glm::vec3& to, float duration) {
    return To(t, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to,
              duration);
}

// --- Rotation ------------------------------------------------------------------------

Tween Tweens::Rotate(Transform* t, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    return NewRotate(
        t, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, eulerTo, duration, mode);
}

Tween Tweens::LocalRotate(Transform* t, const glm::vec3& eulerTo, float duration, RotateMode mode) {
    return NewRotate(
        t, [t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, eulerTo,
        duration, mode);
}

Tweener<glm::quat> Tweens::RotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    // Goes through the generic To instead of the rotate table, so no RotateMode applies and the
    // target is a finished rotation rather than a set of angles.
    return To(t, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to, duration);
}

Tweener<glm::quat> Tweens::LocalRotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    return To(t, [t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, to,
              duration);
}

// --- Scale ---------------------------------------------------------------------------

Tweener<glm::vec3> Tweens::Scale(Transform* t, const glm::vec3& to, float duration) {
    return To(t, [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, duration);
}

Tweener<glm::vec3> Tweens::Scale(Transform* t, float uniformTo, float duration) {
    // The glm::vec3 argument selects the overload above, so this does not call itself. Each axis
    // starts from its own value: (1, 2, 1) scaled to 3 ends at (3, 3, 3).
    return Scale(t, glm::vec3(uniformTo), duration);
}

// --- Shakes and punches --------------------------------------------------------------

Tween Tweens::ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    // Shakes the local position, so an object under a moving parent still follows that parent
    // while it shakes.
    return Shake(
        t, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, duration,
        strength, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    // The same strength on all three axes, z included: 5 becomes (5, 5, 5).
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    // Shakes Euler angles as a plain vector, which lets rotation share the vector Shake; strength
    // is in the units of LocalEulerAngles.
    return Shake(
        t, [t] { return t->LocalEulerAngles(); }, [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); }, duration,
        strength, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(
        t, [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, duration, strength,
        vibrato, randomness, fadeOut);
}

Tween Tweens::PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    // Punch takes the duration before the punch vector, the reverse of this method's own order.
    return Punch(
        t, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, duration,
        punch, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(
        t, [t] { return t->LocalEulerAngles(); }, [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); }, duration,
        punch, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(
        t, [t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, duration, punch,
        vibrato, elasticity);
}

} // namespace engine
