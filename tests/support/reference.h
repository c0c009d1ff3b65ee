#pragma once
// Reference pictures: the window's back buffer compared with a PNG committed
// under tests/reference/, so a changed word, size, colour, position or angle
// fails a test while llvmpipe's rounding does not.
//
//   TEST_P(Pictures, Look) {
//       ... draw the scene in the 640 x 480 window ...
//       EXPECT_TRUE(matchesReference("title"));      // before any swap
//   }
//
// A normal run only reads the references. tests/update_references.sh (or
// KRO_UPDATE_REFERENCES=1 in the environment) writes them instead; look at
// every picture it wrote before committing it. On a mismatch the actual frame
// and a difference image go to <build>/reference-failures/ and the failure
// names both files.
//
// Linking this pins llvmpipe to drawing in the calling thread, so the
// pictures are made the same way on a 2-core and an 8-core machine.
#include <gtest/gtest.h>
#include <string>

struct PictureTolerance {
    int channel = 16;   // a pixel differs when one channel is off by more
    int pixels = 8;     // how many pixels may differ
};

::testing::AssertionResult matchesReference(const std::string& name,
                                            PictureTolerance tolerance = PictureTolerance());

// True while the references are being written, not checked.
bool updatingReferences();

// The options every picture is drawn with: the defaults, in a 640 x 480,
// 32-bit window. The caller keeps and restores the old record.
void pinPictureOptions();
