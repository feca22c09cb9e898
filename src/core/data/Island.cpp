#include "core/data/Island.h"

#include <utility>

#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Data
{

using Items::Field;
using Items::Node;

namespace
{

// The walks below are written with an explicit stack instead of recursion so that a level
// with a very long chain of nodes cannot exhaust the call stack. Each frame visits the node's
// connections twice: first towards parent nodes, then towards connected nodes, exactly as a
// recursive depth-first walk would.
struct Frame
{
    Node* node;
    std::vector<Field*> connections;
    bool towardsConnected = false;
    std::size_t next = 0;
};

// The next neighbour of the frame's node still to visit, or nullptr when the frame is done.
template <typename Visited> Node* NextNeighbour(Frame& frame, const Visited& visited)
{
    while (true)
    {
        if (frame.next >= frame.connections.size())
        {
            if (frame.towardsConnected) return nullptr;
            frame.towardsConnected = true;
            frame.next = 0;
            continue;
        }
        Field* field = frame.connections[frame.next++];
        Node* neighbour = frame.towardsConnected ? field->ConnectedNode() : field->ParentNode();
        if (!visited.Contains(neighbour)) return neighbour;
    }
}

// Set adaptor so FindPath's visited set reads like the island's node set.
struct VisitedSet
{
    std::unordered_set<Node*>& nodes;
    bool Contains(Node* node) const { return nodes.contains(node); }
};

} // namespace

Island::Island(Node* node)
{
    _connectedNodes.Add(node);
    for (const auto& [dir, field] : node->Fields())
        _connectedFields.Add(field);
}

Island::Island(NodeSet connectedNodes, FieldSet connectedFields)
    : _connectedNodes(std::move(connectedNodes)), _connectedFields(std::move(connectedFields))
{
}

bool Island::IsFinal() const
{
    for (const Node* node : _connectedNodes)
        if (node->Final()) return true;
    return false;
}

std::vector<Field*> Island::Inskirts() const
{
    std::vector<Field*> fields;
    for (Field* field : _connectedFields)
        if (field->HasArc()) fields.push_back(field);
    return fields;
}

std::vector<Field*> Island::Outskirts() const
{
    std::vector<Field*> fields;
    for (Field* field : _connectedFields)
        if (!field->HasArc()) fields.push_back(field);
    return fields;
}

bool Island::Contains(const Node* node) const
{
    return _connectedNodes.Contains(const_cast<Node*>(node));
}

Island& Island::Join(Island& island)
{
    if (&island == this) return island;
    island._connectedNodes.AddAll(_connectedNodes);
    island._connectedFields.AddAll(_connectedFields);
    return island;
}

void Island::Absorb(Island& other)
{
    if (&other == this) return;
    _connectedNodes.Absorb(other._connectedNodes);
    _connectedFields.Absorb(other._connectedFields);
}

std::unique_ptr<Island> Island::Split(const Field& field)
{
    _connectedNodes.Clear();
    _connectedFields.Clear();
    FindConnected(field.ParentNode(), _connectedNodes, _connectedFields);

    NodeSet nodes;
    FieldSet fields;
    FindConnected(field.ConnectedNode(), nodes, fields);
    return std::make_unique<Island>(std::move(nodes), std::move(fields));
}

void Island::FindConnected(Node* start, NodeSet& nodes, FieldSet& fields)
{
    auto enter = [&](Node* node)
    {
        nodes.Add(node);
        for (const auto& [dir, field] : node->Fields())
            fields.Add(field);
        return Frame{node, node->Connections()};
    };

    std::vector<Frame> stack;
    stack.push_back(enter(start));
    while (!stack.empty())
    {
        // A neighbour is checked against `nodes` when it is reached, as the recursive walk does.
        if (Node* next = NextNeighbour(stack.back(), nodes))
            stack.push_back(enter(next));
        else
            stack.pop_back();
    }
}

bool Island::FindPath(Node* start, Node* end, std::unordered_set<Node*>& nodes, std::vector<Node*>& path)
{
    nodes.insert(start);
    if (start == end)
    {
        path.push_back(end);
        return true;
    }

    const VisitedSet visited{nodes};
    std::vector<Frame> stack;
    stack.push_back(Frame{start, start->Connections()});
    while (!stack.empty())
    {
        Node* next = NextNeighbour(stack.back(), visited);
        if (next == nullptr)
        {
            stack.pop_back();
            continue;
        }
        nodes.insert(next);
        if (next == end)
        {
            // The end, then every node on the way back to the start.
            path.push_back(end);
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                path.push_back(it->node);
            return true;
        }
        stack.push_back(Frame{next, next->Connections()});
    }
    return false;
}

std::string Island::ToString() const
{
    std::string text = "[";
    bool first = true;
    for (const Node* node : _connectedNodes)
    {
        if (!first) text += ",";
        text += node->ToString();
        first = false;
    }
    return text + "]";
}

} // namespace Core::Data
