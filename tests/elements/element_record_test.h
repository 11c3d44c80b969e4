#pragma once

#include "database/address_map.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/translator_file.h"
#include "elements/element_classes.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// A test of an element's records: the geometric elements registered, files read as the current
// version writes them, the elements in their own colours, and the messages that reading and
// writing show. Each record goes through one file of the fixture's name in the test's folder.
class ElementRecordTest : public TempInstallation, public C_test_drawing
{
protected:
    explicit ElementRecordTest(const char *recordName) : recordName(recordName) {}

    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        writeLib("messages_qt", "93\tLAYERS\n289\tNEGATIVE RADIUS\n822\tWRITE FAILED\n"
                                "1093\tCANNOT READ\n1094\tCANNOT WRITE\n");
        setReadVersion(902);
        settings().setColorMode(0); // own colours
    }
    void TearDown() override
    {
        closeDrawing();
        curveExportState() = {};
        resetTranslatorState();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path(const char *name = nullptr) const
    {
        return (root / (name ? name : recordName)).string();
    }

    std::string written(C_geometric &element, T_output_mode outputMode)
    {
        resetTranslatorState();
        return writtenRecord(element, outputMode, path());
    }

    // Reads one record back as the element reader does: marker and type byte first.
    template <class Element> std::unique_ptr<Element> readBack(const Bytes &bytes, bool &ok)
    {
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(scanToRecord(in), Element::typeCode);
        auto element = std::make_unique<Element>();
        C_address_map map;
        ok = element->retrieve(in, map);
        return element;
    }

private:
    const char *recordName;
};
