#pragma once
// Makes the view objects of a board from the designer's templates and lets them go again. It
// keeps no free list: every request builds a fresh copy, every release destroys the object
// after a delay.
//
//   GetNode(parent) / GetArc(parent) / GetField(parent) / GetGridLine(parent)
//                   a new copy as the last child of `parent`; nullptr (with the error logged)
//                   when the template is missing or lacks its view component
//   Release(view, delay) / ReleaseGridLines(obj, delay)   destroy after `delay` seconds

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace View::Items
{
class ArcView;
class FieldView;
class NodeView;
} // namespace View::Items

namespace View::Game
{

class ItemPool : public engine::Component
{
public:
    engine::Template NodePrefab;
    engine::Template ArcPrefab;
    engine::Template FieldPrefab;
    engine::Template GridLinePrefab;

    Items::NodeView* GetNode(engine::Transform* parent = nullptr);
    Items::ArcView* GetArc(engine::Transform* parent = nullptr);
    Items::FieldView* GetField(engine::Transform* parent = nullptr);
    engine::GameObject* GetGridLine(engine::Transform* parent = nullptr);

    void Release(Items::NodeView* node, float delay);
    void Release(Items::ArcView* arc, float delay);
    void Release(Items::FieldView* field, float delay);
    void ReleaseGridLines(engine::GameObject* obj, float delay);

private:
    template <class View> View* Make(const engine::Template& templ, engine::Transform* parent);
};

} // namespace View::Game
