#pragma once

// A walk of a user through the program: a script of steps, one a line, that start commands,
// click the three buttons near the elements of a small drawing or anywhere, move the pointer,
// type keys, call the system functions of the menus, undo and redo, and answer the questions,
// inputs and forms the steps bring up. Now and then it saves the drawing, opens the file as a new
// drawing and saves that again: the drawing read back holds as many elements as the one saved,
// with the same relations, and both files are the same but for their dates. Views and windows
// are left out; the drawing is shown on a display that only counts what it is given.
//
// The walk follows the undo history: it keeps the drawing as it was after each step the history
// recorded, and every undo or redo must give that drawing back byte for byte; a step the history
// did not record must leave the drawing as it was. At the end of the script it undoes every step
// back to the start and redoes every one again, comparing each. After each undo and redo every
// dimension refers only to elements of the drawing it is related to.
//
// The steps ("#" starts a comment; a line that is none of these is skipped):
//   c N                start command N (a number without a command starts nothing; the second
//                      display, which starts the program again, and the plot windows are
//                      skipped)
//   f N [CODE [TEXT]]  call system function N with the code (0) and the text (empty); the
//                      functions that end the program, plot, print, run the plot scripts or
//                      write the defaults or the NC file are skipped, and of the file commands
//                      only the pastes of the clipboard are taken
//   u                  undo (system function 71)
//   y                  redo (system function 138)
//   L N                the selected elements go to layer N, as the layer module puts them
//   l|r|m POINT        a click of the left (point), right (element) or middle (snap) button
//   p POINT            the pointer moves there
//   k KEY              a key: esc, bs, ret, tab, del or one character
//   a [TEXT]           the answer to the next input dialog or question (a question: yes)
//   n                  the next input dialog or question is cancelled (a question: no)
//   t WORD ...         keys typed on the canvas: each word esc, ret, bs, or its characters
//   i [FIELD TEXT] ... the next information form is confirmed with these fields changed
//   ix                 the next information form is cancelled
//   s                  save, open the file as a new drawing (the program's new drawing, its
//                      question answered yes), save again and compare
// A POINT is "X Y", or "@I [s|e|m|c] [DX DY]": near element I of the top of the drawing
// (counted modulo their number) at its start, its end, its point nearest the middle of its box
// (the default) or the middle of its box, moved by DX DY.
//
// Answers, typed keys and form answers wait in their queues until a dialog takes them; when a
// queue is empty an input dialog and a form are cancelled, a question takes its default button
// and the canvas reads Escape.
//
// With TOLVIX_WALK_TRACE set, the walk writes each step to standard error with what followed:
// where a click went, the running command's state, the number of elements and of selected ones,
// and the prompts, questions and messages the step showed; a save names the elements it leaves
// out as invalid.
//
// Each walk starts from the same state: fresh settings, an empty user folder, the small drawing
// and the idle command. A walk runs at most its limit of steps and saves; it ends early when the
// drawing holds more than its limit of elements, and a count of copies or parts that would make
// more than that is refused as a cancelled answer, so that no walk waits on millions of elements.

#include <string_view>

namespace walk {

struct C_limits
{
    int steps;
    int saves;
    int elements;
};

// Once in the process, before the first walk: the run folder, no outside programs on the PATH,
// the error hook and a quiet shell, the program's tables.
void setUp();

// Walks the script; a fault is a finding of the fuzz target.
void run(std::string_view script, const C_limits &limits);

} // namespace walk
