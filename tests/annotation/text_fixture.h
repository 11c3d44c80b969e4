#pragma once

#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

// The sample text of the tests: h = 2.5, w = 1, ca = 0.2, la = 1 and ten characters, so its
// block is 21 wide and 5 high.
inline C_text_params sampleParams(const C_point &position = C_point(10, 20), double angle = 0.0,
                                  const char *text = "0123456789")
{
    C_text_params p;
    p.position = position;
    p.angle = angle;
    p.height = 2.5f;
    p.widthFactor = 1.0f;
    p.charAdvance = 0.2f;
    p.lineAdvance = 1.0f;
    p.text = text;
    p.countLines();
    return p;
}

// A fresh installation and drawing with the element classes registered; records are written to
// and read from one file under the installation.
class TextFixture : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        registerAnnotationElements();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        setReadVersion(902);
        settings().setColorMode(0); // own colours
    }
    void TearDown() override
    {
        closeDrawing();
        resetTranslatorState();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path(const char *name = "text.rec") const { return (root / name).string(); }

    std::string written(C_geometric &element, T_output_mode outputMode)
    {
        return writtenRecord(element, outputMode, path());
    }

    // The record after the attribute header the element writes in the mode.
    std::string payload(C_attr_geometric &element, T_output_mode outputMode, int typeCode)
    {
        // The translator numbers its records: the header alone is written with the same number.
        const C_translator_state before = translatorState();
        const std::string record = written(element, outputMode);
        translatorState() = before;
        {
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path().c_str(), status);
            element.storeHeader(out, typeCode);
        }
        const std::string header = fileText(path());
        EXPECT_EQ(record.substr(0, header.size()), header);
        return record.substr(header.size());
    }

    // Reads one record back as the element reader does: the element of the record's type byte.
    std::unique_ptr<C_geometric> readBack(const std::string &bytes, bool &ok)
    {
        std::ofstream(path(), std::ios::binary) << bytes;
        int status = -1;
        C_instream in(path().c_str(), status);
        EXPECT_EQ(status, 0);
        std::unique_ptr<C_geometric> element(createElement(scanToRecord(in)));
        EXPECT_NE(element, nullptr);
        C_address_map map;
        ok = element && element->retrieve(in, map);
        return element;
    }
};

inline Bytes float32(float value)
{
    return int32(std::bit_cast<uint32_t>(value));
}

inline std::string asText(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
