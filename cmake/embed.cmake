# Turns a file into C++: cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -P embed.cmake
# gives `extern const unsigned char NAME[]` and `extern const unsigned long NAME_SIZE`.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
  "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made from ${INPUT} at build time.\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}0};\n"
  "extern const unsigned long ${NAME}_SIZE = ${size};\n")
