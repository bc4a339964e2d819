/*
 * Turns changes to the drawing into steps of leaving and entering entries, and plays these
 * forwards or backwards on the document's three tables. The functions that build a step copy the
 * touched entries with their 1-based numbers; MakeEdit and TakeBackEdit pass the same lists to
 * Splice in opposite roles. UndoHistory holds two stacks, and Undo and Redo apply the top step of
 * one and move it to the other. A step fits only the table state it was built from or leads to, so
 * changes have to be recorded in the order they happen.
 */
#include "History.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace linoria {

namespace {

// Equal as a project file writes them: every integer and every stored real.
bool SameRecord(const LineRecord& a, const LineRecord& b) {
    // The reals are compared exactly, without a tolerance, so an edit that alters nothing but a
    // coefficient still counts as a change.
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
           a.Orientation == b.Orientation && a.Slope.value() == b.Slope.value() &&
           a.NormalSlope.value() == b.NormalSlope.value();
}

bool SameRecord(const EllipseRecord& a, const EllipseRecord& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
           a.HalfWidth.value() == b.HalfWidth.value() &&
           a.HalfHeight.value() == b.HalfHeight.value() &&
           a.HalfWidthSquared.value() == b.HalfWidthSquared.value() &&
           a.HalfHeightSquared.value() == b.HalfHeightSquared.value() &&
           a.ArcFactor.value() == b.ArcFactor.value();
}

bool SameRecord(const CircleRecord& a, const CircleRecord& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
           a.Radius.value() == b.Radius.value() &&
           a.RadiusSquared.value() == b.RadiusSquared.value();
}

template <class Record>
bool SameEntries(const std::vector<NumberedRecord<Record>>& a,
                 const std::vector<NumberedRecord<Record>>& b) {
    // Given both ends of both lists, std::equal also compares the lengths, so lists of different
    // length are unequal and neither is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.Index == y.Index && SameRecord(x.Value, y.Value);
    });
}

template <class Record>
bool SameIndices(const std::vector<NumberedRecord<Record>>& a,
                 const std::vector<NumberedRecord<Record>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.Index == y.Index; });
}

// Removes `leave` (numbered as now) from the table, then inserts `enter`
// (numbered as afterwards). Only the entries from the first touched one on
// are moved.
template <class Record>
void Splice(Table<Record>& table, int& count, const std::vector<NumberedRecord<Record>>& leave,
            const std::vector<NumberedRecord<Record>>& enter) {
    // The same numbers on both sides mean replacement in place, as after a move: no other entry
    // shifts and count stays. Two empty lists also end here and touch nothing.
    if (SameIndices(leave, enter)) {
        for (const auto& e : enter)
            table[e.Index] = e.Value;
        return;
    }
    if (!leave.empty()) {
        std::size_t k = 0;
        // Closes the gaps in one upward pass. With count 5 and entries 2 and 4 leaving, 3 moves to
        // 2, 5 moves to 3 and count becomes 3. Since write never passes read, an entry is copied
        // before its place is reused.
        int write = leave.front().Index;
        for (int read = write; read <= count; ++read) {
            if (k < leave.size() && leave[k].Index == read) {
                ++k;
                continue;
            }
            table[write++] = table[read];
        }
        // k falls short when a leaving number lies above count or the list is out of order; count
        // would then shrink by more than was removed.
        assert(k == leave.size());
        count -= int(leave.size());
    }
    if (!enter.empty()) {
        const int newCount = count + int(enter.size());
        assert(newCount <= TableCapacity);
        std::size_t k = enter.size();
        // Opens the gaps from the top down, so an old entry moves before its place is overwritten.
        // With count 3 and entries 2 and 4 entering, 3 moves to 5, the new 4 is written, 2 moves
        // to 3 and the new 2 is written.
        int read = count;
        for (int write = newCount; write >= enter.front().Index; --write) {
            if (k > 0 && enter[k - 1].Index == write)
                table[write] = enter[--k].Value;
            else
                table[write] = table[read--];
        }
        count = newCount;
    }
}

template <class Record>
void AddEntry(std::vector<NumberedRecord<Record>>& list, const Table<Record>& table, int index) {
    // Rejects a repeated number as well as a descending one: Splice walks each list once and looks
    // only at the next number.
    assert(list.empty() || list.back().Index < index);
    list.push_back({index, table[index]});
}

template <class Record>
void AddAbove(TableEdit<Record>& edit, const Table<Record>& table, int before, int count) {
    for (int i = before + 1; i <= count; ++i)
        AddEntry(edit.Entering, table, i);
}

template <class Record>
void AddReplacement(TableEdit<Record>& edit, const Table<Record>& before, int beforeCount,
                    const Table<Record>& after, int afterCount) {
    // Finds the common start of both tables. With 5 entries before, 3 after and the first 2 equal,
    // entries 3 to 5 leave and the new entry 3 enters.
    int shared = 0;
    while (shared < std::min(beforeCount, afterCount) &&
           SameRecord(before[shared + 1], after[shared + 1]))
        ++shared;
    for (int i = shared + 1; i <= beforeCount; ++i)
        AddEntry(edit.Leaving, before, i);
    for (int i = shared + 1; i <= afterCount; ++i)
        AddEntry(edit.Entering, after, i);
}

template <class Record> bool Unchanged(const TableEdit<Record>& edit) {
    return SameEntries(edit.Leaving, edit.Entering);
}

} // namespace

bool DocumentEdit::ChangesNothing() const {
    // Removing entries and putting the same ones back at the same numbers
    // leaves the table as it was.
    return Unchanged(Lines) && Unchanged(Ellipses) && Unchanged(Circles);
}

// Call it while doc still holds the old entry; AddEntering needs doc after the change. Both store
// a copy, so later changes to the table do not reach the step.
void DocumentEdit::AddLeaving(const Document& doc, ObjectKind kind, int index) {
    switch (kind) {
    case ObjectKind::Line:
        AddEntry(Lines.Leaving, doc.Lines, index);
        break;
    case ObjectKind::Ellipse:
        AddEntry(Ellipses.Leaving, doc.Ellipses, index);
        break;
    case ObjectKind::Circle:
        AddEntry(Circles.Leaving, doc.Circles, index);
        break;
    case ObjectKind::None:
        break;
    }
}

void DocumentEdit::AddEntering(const Document& doc, ObjectKind kind, int index) {
    switch (kind) {
    case ObjectKind::Line:
        AddEntry(Lines.Entering, doc.Lines, index);
        break;
    case ObjectKind::Ellipse:
        AddEntry(Ellipses.Entering, doc.Ellipses, index);
        break;
    case ObjectKind::Circle:
        AddEntry(Circles.Entering, doc.Circles, index);
        break;
    case ObjectKind::None:
        break;
    }
}

TableCounts CountsOf(const Document& doc) {
    return {doc.LineCount, doc.EllipseCount, doc.CircleCount};
}

// `before` has to be taken with CountsOf ahead of the gesture. Entries at or below those counts
// are not compared, so a change to one of them does not get into the step.
DocumentEdit AppendedSince(const Document& doc, TableCounts before) {
    DocumentEdit edit;
    AddAbove(edit.Lines, doc.Lines, before.Lines, doc.LineCount);
    AddAbove(edit.Ellipses, doc.Ellipses, before.Ellipses, doc.EllipseCount);
    AddAbove(edit.Circles, doc.Circles, before.Circles, doc.CircleCount);
    return edit;
}

DocumentEdit Replacement(const Document& before, const Document& after) {
    DocumentEdit edit;
    AddReplacement(edit.Lines, before.Lines, before.LineCount, after.Lines, after.LineCount);
    AddReplacement(edit.Ellipses, before.Ellipses, before.EllipseCount, after.Ellipses,
                   after.EllipseCount);
    AddReplacement(edit.Circles, before.Circles, before.CircleCount, after.Circles,
                   after.CircleCount);
    return edit;
}

void MakeEdit(Document& doc, const DocumentEdit& edit) {
    Splice(doc.Lines, doc.LineCount, edit.Lines.Leaving, edit.Lines.Entering);
    Splice(doc.Ellipses, doc.EllipseCount, edit.Ellipses.Leaving, edit.Ellipses.Entering);
    Splice(doc.Circles, doc.CircleCount, edit.Circles.Leaving, edit.Circles.Entering);
}

void TakeBackEdit(Document& doc, const DocumentEdit& edit) {
    Splice(doc.Lines, doc.LineCount, edit.Lines.Entering, edit.Lines.Leaving);
    Splice(doc.Ellipses, doc.EllipseCount, edit.Ellipses.Entering, edit.Ellipses.Leaving);
    Splice(doc.Circles, doc.CircleCount, edit.Circles.Entering, edit.Circles.Leaving);
}

void UndoHistory::Record(DocumentEdit edit) {
    if (edit.ChangesNothing())
        return;
    done_.push_back(std::move(edit));
    // The undone steps were numbered for a state that the new change has replaced, so redoing them
    // could hit the wrong entries.
    undone_.clear();
    ++revision_;
}

bool UndoHistory::Undo(Document& doc) {
    if (done_.empty())
        return false;
    // The step is applied first, because the move below hands its lists to the other stack.
    TakeBackEdit(doc, done_.back());
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // Undoing raises the revision too, so returning to an earlier drawing does not bring back its
    // earlier number.
    ++revision_;
    return true;
}

bool UndoHistory::Redo(Document& doc) {
    if (undone_.empty())
        return false;
    MakeEdit(doc, undone_.back());
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    ++revision_;
    return true;
}

} // namespace linoria
