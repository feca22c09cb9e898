#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and its place in the
// tree (parent and ordered children). Every GameObject has exactly one Transform.
//
// Local values are stored; world values are computed through the parents on every call
// (boards are a few levels deep), except the local-to-world matrix, which the renderer asks for
// every object in every frame: it is kept, and a change of an object's local values or parent
// marks it and everything below it for recomputing (a subtree already marked is not walked
// again). The kept matrix is the same product the recursive one was, so it is bit for bit equal. Rotations
// are quaternions; Euler angles are degrees applied z, x, y and read back in [0, 360) (see engine/math/Math.h
// for the axis conventions). Scale is local and per axis; the world ("lossy") scale ignores the skew that a
// rotated parent with non-uniform scale would cause, as in the mainstream engines.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine
{

class GameObject;

enum class Space
{
    Self,
    World
};

class Transform
{
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }

    // --- local values
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position)
    {
        _localPosition = position;
        Moved();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale)
    {
        _localScale = scale;
        Moved();
    }
    Vector3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees)
    {
        _localRotation = Euler(degrees);
        Moved();
    }

    // --- world values
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    Vector3 LossyScale() const;

    /// The object's own axes in world space.
    Vector3 Right() const { return Rotation() * Vectors::Right; }
    Vector3 Up() const { return Rotation() * Vectors::Up; }
    Vector3 Forward() const { return Rotation() * Vectors::Forward; }

    /// Kept between calls while nothing above or at the object moves (see the top of the file).
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    // --- conversions between this object's space and world space
    /// A point given in this object's space, in world space (position, rotation and scale).
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    /// A direction: rotation only.
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const;
    /// A vector: rotation and scale, no position.
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;

    // --- movement
    /// Moves by `translation`, given along the object's own axes (Self) or the world's.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    /// Rotates by Euler angles in degrees, about the object's own axes (Self) or the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    /// Rotates by `degrees` about `axis`, given in the object's own space (Self) or the world's.
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    /// Rotates about a world axis through a world point, moving the position with it.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // --- tree
    Transform* Parent() const { return _parent; }
    Transform* Root();
    /// Makes `parent` (nullptr: the scene root) the parent, as the last child. With
    /// `worldPositionStays` the world position, rotation and scale are kept; otherwise the local
    /// values are. Parenting to itself or to one of its own descendants is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    /// Position among the siblings (among the scene's root objects for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True when this is `ancestor` or lies below it.
    bool IsChildOf(const Transform& ancestor) const;
    /// The direct child with this name; "a/b" walks down; nullptr when there is none.
    Transform* Find(std::string_view path) const;

private:
    friend class Scene;
    std::vector<Transform*>& SiblingList() const;
    // The local values or the parent changed: the kept world matrix of this object and of every
    // descendant is stale.
    void Moved()
    {
        if (!_worldStale) MarkStale();
    }
    void MarkStale();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f, 0.0f, 0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    // Invariant: a stale transform has only stale descendants, so marking stops at one.
    mutable bool _worldStale = true;
    mutable Matrix4 _world{1.0f};
};

} // namespace engine
