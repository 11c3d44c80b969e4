#pragma once

class C_instream;
class C_layer_table;
class C_outstream;

// The drawing file's layer records of a layer table: one per defined layer, then the end record;
// in output modes 9 to 11 the translator file's blocks of the used layers instead.
void storeLayers(C_layer_table &table, C_outstream &out);
// Reads the layer records of a drawing file up to their end record: the names by the merge mode,
// and for files of version 902 on the states, taken as read into an empty drawing and merged
// into one that has elements. 0 when a record is damaged or the stream ends first (the layers
// read before stay), 1 at the end record.
int retrieveLayers(C_layer_table &table, C_instream &in);
