#pragma once

#include "annotation/field_text.h"
#include "database/database.h"
#include "database/group.h"

// A title-block field text of the name (for example "text3") with its upper-left corner near the
// point, in the current style, added to the drawing or linked into the group.
inline C_field_text *addFieldText(C_database &database, const char *name, const C_point &at,
                                  C_group *group = nullptr)
{
    C_text_params params;
    params.position = at;
    params.text = (std::string(name) + "\n").c_str();
    params.countLines();
    auto *field = new C_field_text(C_text(params));
    if (group)
        field->link(group);
    else
        database.add(field);
    return field;
}
