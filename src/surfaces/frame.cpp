/*
 * Constructs a parentless QFrame and leaves its destruction to the default.
 */
#include "surfaces/frame.h"

C_frame::C_frame() : QFrame(nullptr, Qt::WindowFlags()) {}

C_frame::~C_frame() = default;
