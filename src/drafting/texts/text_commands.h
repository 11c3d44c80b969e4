#pragma once

class C_command_registry;

// The commands on the content of texts: 63 types a new text at every point, 47 edits one text
// (interrupting the running command) and 272 edits texts one after another, 151 remembers the
// content of a text and 152 writes the remembered content into texts.
void registerTextCommands(C_command_registry &registry);
