#pragma once
// The data type codes of vertex elements and index buffers.
//
// 1 signed byte, 2 unsigned byte (colours: normalised), 3 short, 4 unsigned
// short, 5 and 6 four-byte words, 7 float, 9 half float (vertices only).

// Bytes per component. Any other code is fatal: "VertexBuffer: invalid data
// type %d".
int VertexDataTypeSize(int dataType);
// Bytes per index for codes 1 to 7; any other code is fatal as above.
int IndexDataTypeSize(int dataType);
