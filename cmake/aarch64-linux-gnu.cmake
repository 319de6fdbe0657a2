# Debian's cross toolchain for 64-bit ARM (crossbuild-essential-arm64), with the arm64
# libraries installed beside the machine's own (dpkg --add-architecture arm64, the :arm64
# packages in /usr/lib/aarch64-linux-gnu, libstdc++6:arm64 among them). The programs built run
# under qemu-user and load those libraries; qemu's -L (a prefix for the cross toolchain's own
# libraries) is not used, as a program run with it hangs in its child after a fork.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of arm64")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
