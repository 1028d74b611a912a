#pragma once

namespace velmoray {

// What the editor's process sets up before its QApplication exists. Every
// benchmark program sets itself up with it too, so that what they measure runs
// as the editor runs. The C library's allocator and Qt's own user settings are
// left as every Qt program has them.
void SetUpTheProcess();

}  // namespace velmoray
