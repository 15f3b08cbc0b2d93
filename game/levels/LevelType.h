// The three kinds of level.
#pragma once

namespace tt {

enum class LevelType : int {
    Type_1 = 0,  ///< plain: palette background, box to box, normalised throws
    Type_2 = 1,  ///< water: rising water, shark, stack rising, first box decides
    Type_3 = 2,  ///< preview: trajectory line, box to box, throw vector used as it is
};

}  // namespace tt
