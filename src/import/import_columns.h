// The import worksheet's columns: A to BH feed the record's 60 fields one to one, and BI,
// past them, carries box 14b into the record's box 14 lines (record/box14.h).
#pragma once

#include "record/w2_record.h"

namespace w2forms::import {

// "14b Treasury tipped occupation code": optional, and absent from sheets made before the
// 2026 form split box 14, whose packed files therefore stay what they were.
inline constexpr int Box14bColumn = W2FieldCount;

// The columns an import reads, A to BI.
inline constexpr int ImportColumnCount = W2FieldCount + 1;

}  // namespace w2forms::import
