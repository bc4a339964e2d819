#pragma once
// Undo and redo of the drawing. A step keeps only the entries it touched,
// never a copy of the tables: a new object keeps its appended entries, a
// move the entry before and after, a delete the removed entries with their
// former numbers. "New" and an opened file keep the used part of each table
// before and after (past the entries both share from the first), which is
// the only place where a step grows with the drawing. Recording a gesture's
// step costs only the entries it touched, so pointer movements and the
// gestures themselves stay as cheap as without the history; undoing or
// redoing a step moves at most the entries behind its first touched one.

#include "Document.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace linoria {

template <class Record> struct NumberedRecord {
    int Index = 0; // 1-based entry number
    Record Value;
};

// One table's part of a step: the entries that leave the table, numbered as
// before the step, and the entries that enter it, numbered as after; each
// list in ascending order. Making the step removes the leaving entries and
// then inserts the entering ones; taking it back swaps the two roles.
template <class Record> struct TableEdit {
    std::vector<NumberedRecord<Record>> Leaving;
    std::vector<NumberedRecord<Record>> Entering;
};

// One undoable step of the document.
struct DocumentEdit {
    TableEdit<LineRecord> Lines;
    TableEdit<EllipseRecord> Ellipses;
    TableEdit<CircleRecord> Circles;

    // True when making the step would leave every table as it was.
    bool ChangesNothing() const;
    // Entry `index` of the table of `kind`, as it is now in doc, as leaving
    // or entering; calls for one table come in ascending index order.
    void AddLeaving(const Document& doc, ObjectKind kind, int index);
    void AddEntering(const Document& doc, ObjectKind kind, int index);
};

struct TableCounts {
    int Lines = 0, Ellipses = 0, Circles = 0;
};
TableCounts CountsOf(const Document& doc);

// The entries above `before` in each table: what a gesture appended.
DocumentEdit AppendedSince(const Document& doc, TableCounts before);

// `before` replaced by `after` as a whole (New, Open); entries that both
// share from the first of each table are left out.
DocumentEdit Replacement(const Document& before, const Document& after);

// Makes the step, or takes it back, on a document in the state the step
// starts from (or ends in).
void MakeEdit(Document& doc, const DocumentEdit& edit);
void TakeBackEdit(Document& doc, const DocumentEdit& edit);

class UndoHistory {
public:
    // A completed change: kept for undo, and whatever could be redone is
    // dropped. A step that changes nothing is not kept and drops nothing.
    void Record(DocumentEdit edit);

    // Take back the newest kept step, or make again the newest taken back;
    // false (and doc untouched) when there is none.
    bool Undo(Document& doc);
    bool Redo(Document& doc);

    std::size_t UndoSteps() const { return done_.size(); }
    std::size_t RedoSteps() const { return undone_.size(); }
    // Counts the steps kept, taken back and made again: the document has
    // changed since another value was read.
    std::uint64_t Revision() const { return revision_; }

private:
    std::uint64_t revision_ = 0;
    std::vector<DocumentEdit> done_;
    std::vector<DocumentEdit> undone_;
};

} // namespace linoria
