#pragma once

// The reports on the groups of the selection, plain text files of the user folder. Each lists
// the selected groups with their subgroups, depth first, each group after the group around it;
// a group selected together with a group around it is listed twice. Without a group in the
// selection a report shows message 796 and touches no file; a report that cannot be opened is
// not written and says nothing; a line that cannot be written ends the report and its file is
// deleted.

// "~gruppen_hierarchie": one line per group, its name (or "-") after an arrow, indented by one
// tab for each group level below the drawing's own.
void writeGroupHierarchy();

// "~oracle_hierarchie": the hierarchy with the database tag "DB" and the profile of the tag "ST"
// (its words after the first two) of each group, "-" for an empty tag.
void writePdmHierarchy();

// "~mengenstueckliste", lines ended with CR LF: one row per kind of part, at the place of its
// first occurrence. Parts are the listed groups without subgroups; parts of one name (and of one
// ST tag too, when the settings sort for plant planning) are counted in one row and their
// "ST.LAENGE" lengths summed; nameless parts are counted together by equal ST tags. 0 when no
// group is selected, else 1.
int writeQuantityList();

// Asks for the name of a file (message 885) and writes the quantity list there as tab-separated
// text for a spreadsheet, without its separator line. 0 also when cancelled.
int convertQuantityList();
