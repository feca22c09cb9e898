/*
 * Turns a transform's stored local position, rotation and scale into world values and back, and
 * edits its place in the tree. World reads recurse up through the parents. World setters convert
 * to local values by the parent's inverse, store them and mark the kept matrix stale. That mark
 * spreads down to the descendants, and LocalToWorldMatrix clears it from the top down when the
 * matrix is next asked for. Tree edits go through SiblingList, which for a root is the scene's own
 * root list.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine
{
namespace
{

// Component-wise a / b that treats a zero divisor as "no information" (0), so an object
// scaled to zero (hidden robots, collapsed items) does not spread NaNs through its children.
Vector3 SafeDivide(Vector3 a, Vector3 b)
{
    auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

} // namespace

void Transform::SetLocalRotation(Quaternion rotation)
{
    // Keeps the stored rotation at unit length, so repeated products in Rotate do not drift; a
    // zero or non-finite quaternion becomes the identity instead of spreading NaNs.
    const float len = glm::length(rotation);
    _localRotation = (len > 0.0f && std::isfinite(len)) ? rotation / len : IdentityRotation();
    Moved();
}

// Children are reached through Moved, which returns at one already stale, so several moves between
// two matrix reads walk the subtree once.
void Transform::MarkStale()
{
    _worldStale = true;
    for (Transform* child : _children)
        child->Moved();
}

Vector3 Transform::Position() const
{
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position)
{
    // Only the parent's chain matters here: under a parent at x = 10 with scale 2 and no rotation,
    // world x = 16 is stored as local 3.
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Moved();
}

Quaternion Transform::Rotation() const
{
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation)
{
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const
{
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

const Matrix4& Transform::LocalToWorldMatrix() const
{
    if (_worldStale)
    {
        const Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                              glm::scale(Matrix4(1.0f), _localScale);
        // The recursion refreshes stale ancestors before this flag is cleared. Clearing it under a
        // stale parent would break the invariant, and a later move of that parent would stop there
        // and leave this matrix outdated.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldStale = false;
    }
    return _world;
}

Matrix4 Transform::WorldToLocalMatrix() const
{
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(Vector3 point) const
{
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * point);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    // Undoes TransformPoint in reverse: the outermost parent first, then at each level
    // translation, rotation and scale. An axis scaled to zero yields 0.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return SafeDivide(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const
{
    return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const
{
    const Vector3 inParent = _localRotation * (_localScale * vector);
    return _parent ? _parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const
{
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(vector) : vector;
    return SafeDivide(glm::inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    // TransformDirection applies rotation only, so a Self step of 1 covers one world unit whatever
    // the object's scale.
    const Vector3 world = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(Position() + world);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo)
{
    const Quaternion q = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // swapping the operands swaps the two meanings.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo)
{
    const Quaternion q = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    const Quaternion q = AngleAxis(degrees, axis);
    // Swings the offset from the pivot: half a turn about y through the origin takes (1, 0, 0) to
    // (-1, 0, 0). The line below then turns the object by the same amount.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->_parent)
    {
        if (t == &ancestor) return true;
    }
    return false;
}

std::vector<Transform*>& Transform::SiblingList() const
{
    return _parent ? _parent->_children : _gameObject->GetScene().RootList();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == _parent) return;
    // IsChildOf also counts the object itself, so this refuses both self-parenting and cycles,
    // which would make the parent walks endless.
    if (parent && parent->IsChildOf(*this))
    {
        Log::Error("Cannot make '" + _gameObject->Name() + "' a child of '" + parent->GetGameObject().Name() +
                   "', which lies below it");
        return;
    }
    if (parent && &parent->GetGameObject().GetScene() != &_gameObject->GetScene())
    {
        Log::Error("Cannot parent '" + _gameObject->Name() + "' to an object of another scene");
        return;
    }
    // A live object under a dying parent would be destroyed along with it; one that is itself
    // being destroyed may still move there.
    if (parent && parent->GetGameObject()._destroying && !_gameObject->_destroying)
    {
        Log::Error("Cannot parent '" + _gameObject->Name() + "' to '" + parent->GetGameObject().Name() +
                   "', which is being destroyed");
        return;
    }
    // Must be read before _parent changes, since all three are computed through the old parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    // SiblingList depends on _parent, so the removal has to precede the assignment and the
    // insertion has to follow it.
    std::vector<Transform*>& oldSiblings = SiblingList();
    std::erase(oldSiblings, this);
    _parent = parent;
    SiblingList().push_back(this);
    Moved();

    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Per axis, world scale 6 under a parent of lossy scale 2 is stored as 3; a parent axis of
        // zero stores 0, so the old world scale on that axis is not kept.
        _localScale = _parent ? SafeDivide(worldScale, _parent->LossyScale()) : worldScale;
        Moved();
    }
    _gameObject->GetScene().RefreshActive(*_gameObject);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    const auto& siblings = SiblingList();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& siblings = SiblingList();
    std::erase(siblings, this);
    // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // SetAsLastSibling relies on the clamp, as it passes the size from before the removal.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
        {
            if (child->GetGameObject().Name() == name)
            {
                next = child;
                break;
            }
        }
        // The first child of a matching name is the only one followed: if it lacks the rest of the
        // path, a later sibling of the same name is not tried.
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform and gives nullptr. The cast only restores what was
    // lost in `current`, since the children are held as non-const pointers.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

} // namespace engine
