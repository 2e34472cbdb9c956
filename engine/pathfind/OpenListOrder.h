// The choice order of the A* open list: which open node the search expands
// next, found without scanning the list.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace AStar {

class PathFindEngine;

/// Orders the slots of an open list by their nodes' f values: lowest f
/// first and, among equal f, the highest slot first (the node stored last).
/// This is the node a scan from slot 0 upward picks when it takes every node
/// whose f is less than or equal to the best so far. The owner files every
/// slot it appends with its f, and reports lowered f values, the removal of
/// the chosen slot and the move of the last node into the freed slot, with
/// the f values involved.
///
/// Slots are filed in one bit set per distinct f value. With costs of 10 per
/// step and a distance estimate that changes by 10 per step, the open nodes
/// of a search carry at most two f values at a time (besides the start's 0),
/// so finding the best slot is a look at the first bit set and the highest
/// bit in it, whatever the list's length.
class OpenListOrder {
public:
    /// An order for slots 0 to capacity - 1, empty.
    explicit OpenListOrder(int capacity);
    ~OpenListOrder();
    OpenListOrder(const OpenListOrder&) = delete;
    OpenListOrder& operator=(const OpenListOrder&) = delete;

    /// Forgets every slot.
    void Clear();
    /// Whether no slot is held.
    bool IsEmpty() const { return m_Sets.empty(); }

    /// The slot to expand next, or -1 when empty; every filed slot must lie
    /// below count (the list's length).
    int Best(int count) const {
        if (m_Sets.empty()) return -1;
        const std::uint64_t* bits = m_Sets.front().bits.get();
        for (int word = (count - 1) >> 6; word >= 0; --word)
            if (bits[word]) return word * 64 + 63 - std::countl_zero(bits[word]);
        return -1;
    }

    /// Files a slot under f.
    void Push(int slot, int f) {
        if (slot < 0 || slot >= m_nCapacity) FailSlot();
        File(f, slot);
    }

    /// Moves a slot filed under oldF to newF (its node's f was lowered).
    void Lowered(int slot, int oldF, int newF) {
        if (slot < 0 || slot >= m_nCapacity || oldF == newF) return;
        if (Unfile(oldF, slot)) File(newF, slot);
    }

    /// Takes out the slot Best() returned.
    void RemoveBest(int slot) {
        if (m_Sets.empty()) return;
        SlotSet& set = m_Sets.front();
        set.bits[slot >> 6] &= ~Bit(slot);
        if (--set.count == 0) Drop(&set);
    }

    /// Records that the node of slot from, filed under f, moved into the
    /// free slot to.
    void Moved(int from, int to, int f) {
        if (from == to || from < 0 || from >= m_nCapacity || to < 0 || to >= m_nCapacity) return;
        SlotSet* set = Find(f);
        if (!set || !(set->bits[from >> 6] & Bit(from))) return;
        set->bits[from >> 6] &= ~Bit(from);
        set->bits[to >> 6] |= Bit(to);
    }

private:
    // The search takes its best slot with TakeBest.
    friend class PathFindEngine;

    /// Best, RemoveBest and Moved in one for a list of count slots (count at
    /// least 1) whose slots are all filed, the last one under lastF: takes
    /// out the best slot and, unless it is the last one, files the last
    /// slot's node in its place. Returns the slot, -1 when empty.
    int TakeBest(int count, int lastF) {
        if (m_Sets.empty()) return -1;
        SlotSet& set = m_Sets.front();
        std::uint64_t* const bits = set.bits.get();
        int word = (count - 1) >> 6;
        while (word > 0 && !bits[word]) --word;
        const int best = word * 64 + 63 - std::countl_zero(bits[word]);
        bits[word] &= ~Bit(best);
        const int last = count - 1;
        if (best != last) {
            SlotSet& moved = set.f == lastF ? set : *Find(lastF);
            moved.bits[last >> 6] &= ~Bit(last);
            moved.bits[word] |= Bit(best);
        }
        if (--set.count == 0) Drop(&set);
        return best;
    }

    /// The slots filed under one f value, one bit each.
    struct SlotSet {
        int f = 0;
        int count = 0;
        std::unique_ptr<std::uint64_t[]> bits;
    };

    static std::uint64_t Bit(int slot) { return std::uint64_t{1} << (slot & 63); }

    /// The set of f, or null. A search has at most two sets beside the
    /// start's, so the ends are looked at first.
    SlotSet* Find(int f) {
        if (m_Sets.empty()) return nullptr;
        if (m_Sets.front().f == f) return &m_Sets.front();
        if (m_Sets.back().f == f) return &m_Sets.back();
        for (SlotSet& set : m_Sets)
            if (set.f == f) return &set;
        return nullptr;
    }

    /// Sets a slot's bit in the set of f (made when missing).
    void File(int f, int slot) {
        SlotSet* set = Find(f);
        if (!set) set = &Make(f);
        std::uint64_t& word = set->bits[slot >> 6];
        if (!(word & Bit(slot))) {
            word |= Bit(slot);
            ++set->count;
        }
    }

    /// Clears a slot's bit in the set of f; drops the set when it empties.
    /// False when the slot was not filed there.
    bool Unfile(int f, int slot) {
        SlotSet* set = Find(f);
        if (!set || !(set->bits[slot >> 6] & Bit(slot))) return false;
        set->bits[slot >> 6] &= ~Bit(slot);
        if (--set->count == 0) Drop(set);
        return true;
    }

    /// Adds an empty set for f in ascending f order.
    SlotSet& Make(int f);
    /// Removes an empty set, keeping its bits for reuse.
    void Drop(SlotSet* set);
    [[noreturn]] void FailSlot() const;

    int m_nCapacity = 0;
    int m_nWords = 0;
    /// Sets in use, lowest f first.
    std::vector<SlotSet> m_Sets;
    /// Emptied bit arrays (all zero) kept for reuse.
    std::vector<std::unique_ptr<std::uint64_t[]>> m_SpareBits;
};

}  // namespace AStar
