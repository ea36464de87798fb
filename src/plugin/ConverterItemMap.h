// The converter dialog's item map: the index of every item, in the order the
// module builds them. The module, every host that drives the converter and
// the tests and fuzz targets address items by these names.
#pragma once

enum ConverterItem : int {
    ItemFrame = 0,
    ItemDateUTC = 2,
    ItemTimeUTC = 3,
    ItemDowUTC = 4,
    ItemDateLoc = 6,
    ItemTimeLoc = 7,
    ItemDowLoc = 8,
    ItemDateJul = 10,
    ItemJD = 12,
    ItemCarRot = 14,
    ItemCMLong = 16,
    ItemYear = 18,
    ItemWolf = 20,
    ItemNow = 21,
    ItemCopy = 22,
    ItemMessage = 23,
    ConverterItemCount = 24,
};
