# Writes OUT: a C++ source defining kb::content::builtinCarsText() over the bytes of IN.
# Run at build time (cmake -P) so an edit of the data file rebuilds the program.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE ${OUT} "// Generated from cars.json at build time; do not edit.\n#include <string_view>\nnamespace kb::content {\nnamespace {\nconst unsigned char kCars[${bytes} + 1] = {\n${body}0x00};\n}\nstd::string_view builtinCarsText() { return {reinterpret_cast<const char*>(kCars), ${bytes}}; }\n}  // namespace kb::content\n")
