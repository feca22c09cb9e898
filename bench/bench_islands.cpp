// The island join on hostile boards, ours against the join the game had before (kept below as
// the reference: the parent's island copied into the connected node's, then every node of the
// result mapped to it again, so building a chain of n arcs cost n * n / 2).
//
//   BM_Join<Kind>/<board>/<n>   Kind: Ours or Before; board:
//     0  a row of n nodes, arcs placed left to right (the parent's island is the long one)
//     1  the same row, arcs placed right to left (the connected node's island is the long one)
//     2  a square grid of n nodes with an arc on every field, row by row: most arcs close a
//        ring, joining an island to itself
//
// Each iteration makes a fresh island set for the board's nodes and connects every field in
// the board's order. After the runs a table gives, per board and size, both times, their ratio,
// and how each grows from the smallest size to the largest (a linear join grows by the size
// ratio, a quadratic one by its square). Read them as ratios within this run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/IslandSet.h"
#include "core/data/OrderedSet.h"
#include "core/data/Point.h"
#include "core/game/Grid.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace
{

using Core::Data::Point;
using Core::Items::Field;
using Core::Items::Node;

constexpr int Sizes[] = {1000, 2000, 4000, 8000};
const char* const BoardNames[] = {"chain, left to right", "chain, right to left", "grid, every field"};

// The join as it was: sets in gathering order, the survivor is the connected node's island, it
// takes the parent's nodes and fields, and every node of the result is mapped to it.
class BeforeIslandSet
{
public:
    void Add(Node* node)
    {
        auto island = std::make_shared<Island>();
        island->nodes.Add(node);
        for (const auto& [dir, field] : node->Fields())
            island->fields.Add(field);
        _map[node] = std::move(island);
    }

    void Connect(const Field& field)
    {
        std::shared_ptr<Island> parent = _map[field.ParentNode()];
        std::shared_ptr<Island> connected = _map[field.ConnectedNode()];
        if (parent != connected)
        {
            for (Node* node : parent->nodes)
                connected->nodes.Add(node);
            for (Field* f : parent->fields)
                connected->fields.Add(f);
        }
        for (Node* node : connected->nodes)
            _map[node] = connected;
    }

    std::size_t IslandSize(const Node* node) const { return _map.at(node)->nodes.Count(); }

private:
    struct Island
    {
        Core::Items::NodeSet nodes;
        Core::Items::FieldSet fields;
    };
    std::unordered_map<const Node*, std::shared_ptr<Island>, Core::Items::NodeHash> _map;
};

struct Board
{
    std::unique_ptr<Core::Game::Grid> grid;
    std::vector<Field*> order; // the order the arcs are placed in
};

// Boards are built once per kind and size and shared by both joins.
const Board& GetBoard(int kind, int n)
{
    static std::map<std::pair<int, int>, Board> boards;
    Board& board = boards[{kind, n}];
    if (board.grid) return board;
    board.grid = std::make_unique<Core::Game::Grid>();
    if (kind == 2)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                board.grid->AddNode(std::make_unique<Node>(Point(x, y), false));
    }
    else
    {
        for (int x = 0; x < n; ++x)
            board.grid->AddNode(std::make_unique<Node>(Point(x, 0), false));
    }
    board.order.assign(board.grid->Fields().begin(), board.grid->Fields().end());
    auto key = [](const Field* f)
    { return std::make_pair(f->ParentNode()->Position().y, f->ParentNode()->Position().x); };
    std::sort(board.order.begin(), board.order.end(),
              [&](const Field* a, const Field* b) { return key(a) < key(b); });
    if (kind == 1) std::reverse(board.order.begin(), board.order.end());
    return board;
}

template <typename Set> void Join(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const Board& board = GetBoard(kind, n);
    for (auto _ : state)
    {
        Set islands;
        for (Node* node : board.grid->Nodes())
            islands.Add(node);
        for (Field* field : board.order)
            islands.Connect(*field);
        benchmark::DoNotOptimize(islands);
    }
    state.counters["nodes"] = static_cast<double>(board.grid->Nodes().Count());
    state.counters["arcs"] = static_cast<double>(board.order.size());
}

void Sized(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < 3; ++kind)
        for (int n : Sizes)
            b->Args({kind, n});
    b->Unit(benchmark::kMillisecond);
}

void BM_JoinOurs(benchmark::State& state)
{
    Join<Core::Data::IslandSet>(state);
}
BENCHMARK(BM_JoinOurs)->Apply(Sized);

void BM_JoinBefore(benchmark::State& state)
{
    Join<BeforeIslandSet>(state);
}
BENCHMARK(BM_JoinBefore)->Apply(Sized);

// Keeps every run's time per iteration for the table.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                _ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintTable() const
    {
        std::printf("\nIsland join, whole board, ms per build (ours, before, before / ours):\n");
        for (int kind = 0; kind < 3; ++kind)
        {
            std::printf("  %s\n", BoardNames[kind]);
            for (int n : Sizes)
            {
                const double ours = Time("BM_JoinOurs", kind, n), before = Time("BM_JoinBefore", kind, n);
                std::printf("    n = %5d  ours %9.3f  before %10.3f  ratio %8.1f\n", n, ours, before,
                            ours > 0 ? before / ours : 0.0);
            }
            const int lo = Sizes[0], hi = Sizes[std::size(Sizes) - 1];
            auto growth = [&](const char* name)
            { return Time(name, kind, hi) / std::max(Time(name, kind, lo), 1e-9); };
            std::printf("    growth from n = %d to %d (size x%d): ours x%.1f, before x%.1f\n", lo, hi,
                        hi / lo, growth("BM_JoinOurs"), growth("BM_JoinBefore"));
        }
    }

private:
    double Time(const char* name, int kind, int n) const
    {
        auto it = _ms.find(std::string(name) + "/" + std::to_string(kind) + "/" + std::to_string(n));
        return it == _ms.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> _ms;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
