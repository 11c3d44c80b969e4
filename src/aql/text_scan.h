#pragma once

// Scanning of program and data text in place. The text is writable and ends with a zero byte;
// no routine here reads past that byte.

// Reads one text item at the cursor and leaves the cursor on the next character after the item
// and the blanks (bytes 1 to 32) behind it.
//
// A double quote starts a quoted text, decoded over its own source bytes: the escapes \n, \t,
// one to three octal digits and \ before any other character, and the special characters of the
// drawing fonts written with @ (@% degree sign, @a" a umlaut, @/0 diameter sign, ...). The
// decoded bytes lie between begin and end and may hold zero bytes. The freed source bytes behind
// them are overwritten with one byte 2 for every line feed an escape or @-code made, one line
// feed for every byte 2 one made, then blanks, so the text keeps its length and every later line
// keeps its number (see aql_source_line). Answers true when the closing quote was found, false when the text ran into
// a byte of code 22 or less (a line end, a tab, the end of the text) first.
//
// Any other item is a word up to the terminator or a byte of code 22 or less (true). At the end
// of the text the answer is false.
bool aql_read_quoted(char *&cursor, char *&begin, char *&end, char terminator);

// The Latin-1 letter for a base letter (A a E e I i O o U u n) and an accent mark
// (` ' ^ " ~ o e), or 999 when there is none.
int aql_accent_letter(char letter, char mark);

// Moves the cursor past comments ("/* ... */" and "// ..." to the line end) and the blanks after
// each one; answers the new position. An unclosed comment runs to the end of the text.
const char *aql_skip_comments(const char *&cursor);
char *aql_skip_comments(char *&cursor);

// The line of a position in a text: 1 plus the line feeds from the start up to and including
// the position, less the bytes 2 that stand for line feeds decoded out of quoted texts.
int aql_source_line(const char *text, const char *position);
