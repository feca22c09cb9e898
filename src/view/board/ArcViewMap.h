#pragma once
// The arc views of one board, kept two ways side by side: by (end point, direction towards the
// other end), and per point as a map from direction to view (every arc touching that point by
// the direction in which it leaves it). Each arc view is entered at both of its ends. Order is
// kept: Arcs() lists the views in the order they were added, which is the order the board's
// arcs are written back to the saved level.
//
//   Add(pos, dir, view)      false, with an error logged, when (pos, dir) is already taken
//   Remove(pos, dir)         true when the point's own map had that direction
//   ContainsArc / TryGetArc  lookups that never fail; At({pos, dir}) logs an error when missing
//   GetArcs(pos)             the point's map (made empty on first ask); the reference stays
//                            valid until Clear or Reset
//   Arcs()                   every entry's view (each view twice), in insertion order
//   Reset(other)             this map becomes a copy of `other`
//   Clear()
//
// Plain pointers to views owned by the scene, as in FieldViewMap.

#include "core/data/OrderedSet.h"
#include "core/data/PointDir.h"

#include <unordered_map>
#include <vector>

namespace View::Items
{
class ArcView;
}

namespace View::Data
{

class ArcViewMap
{
public:
    // The arcs at one point by the direction in which they leave it, in insertion order.
    using ArcsAtPoint = Core::Data::OrderedMap<Core::Data::Direction, Items::ArcView*>;

    std::vector<Items::ArcView*> Arcs() const { return _arcMap.Values(); }
    std::size_t Count() const { return _arcMap.Count(); }

    void Reset(const ArcViewMap& other);
    bool ContainsArc(Core::Data::Point pos, Core::Data::Direction dir) const;
    const ArcsAtPoint& GetArcs(Core::Data::Point pos);
    bool TryGetArc(Core::Data::Point pos, Core::Data::Direction dir, Items::ArcView*& arcView) const;
    bool Add(Core::Data::Point pos, Core::Data::Direction dir, Items::ArcView* arcView);
    bool Remove(Core::Data::Point pos, Core::Data::Direction dir);
    void Clear();
    Items::ArcView* At(const Core::Data::PointDir& key) const;
    Items::ArcView* operator[](const Core::Data::PointDir& key) const { return At(key); }

    const auto& Entries() const { return _arcMap.Items(); }

private:
    Core::Data::OrderedMap<Core::Data::PointDir, Items::ArcView*> _arcMap;
    std::unordered_map<Core::Data::Point, ArcsAtPoint> _arcSet;
};

} // namespace View::Data
