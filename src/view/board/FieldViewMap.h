#pragma once
// The field views of one board by (end point, direction towards the other end). Each field view
// is entered twice, once at each of its end nodes, so Fields() lists every view twice, in the
// order they were added.
//
//   Add(pos, dir, view)      false, with an error logged, when (pos, dir) is already taken
//   TryGetField(pos, dir, v) the view lying there, if any (never fails)
//   At({pos, dir})           the same, with an error logged when there is none
//   Fields()                 every entry's view, in insertion order
//   Reset(other)             this map becomes a copy of `other`
//   Clear()
//
// The map holds plain pointers to views owned by the scene: whoever fills it clears it before
// the views are destroyed.

#include "core/data/OrderedSet.h"
#include "core/data/PointDir.h"

#include <vector>

namespace View::Items
{
class FieldView;
}

namespace View::Data
{

class FieldViewMap
{
public:
    std::vector<Items::FieldView*> Fields() const { return _fieldMap.Values(); }
    std::size_t Count() const { return _fieldMap.Count(); }

    void Reset(const FieldViewMap& other);
    bool TryGetField(Core::Data::Point pos, Core::Data::Direction dir, Items::FieldView*& fieldView) const;
    bool Add(Core::Data::Point pos, Core::Data::Direction dir, Items::FieldView* fieldView);
    void Clear() { _fieldMap.Clear(); }
    Items::FieldView* At(const Core::Data::PointDir& key) const;
    Items::FieldView* operator[](const Core::Data::PointDir& key) const { return At(key); }

    // Entries in insertion order (key and view).
    const auto& Entries() const { return _fieldMap.Items(); }

private:
    Core::Data::OrderedMap<Core::Data::PointDir, Items::FieldView*> _fieldMap;
};

} // namespace View::Data
