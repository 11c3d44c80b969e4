/*
 * Gives a test a temporary installation, an empty drawing and a scripted shell, so that field
 * texts can be put into the drawing at chosen heights.
 */
#pragma once

#include "annotation/annotation_classes.h"
#include "annotation/field_text.h"
#include "support/field_texts.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

// A drawing of the test's own with a small catalogue for the messages.
class TitleBlockTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The catalogue goes into the lib folder, which the base SetUp has just made.
        writeLib("messages_qt", "251\tnot written\n1279\tno information file\n"
                                "1457\tno answer\n");
        registerAnnotationElements();
        newDrawing();
    }
    void TearDown() override
    {
        // The drawing goes first, while its installation still exists.
        closeDrawing();
        TempInstallation::TearDown();
    }

    C_field_text *field(const char *name, double y)
    {
        return addFieldText(*database, name, C_point(10, y));
    }

    C_scripted_shell shell;
};
