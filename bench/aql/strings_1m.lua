-- A string built from 1 000 000 pieces, then searched.
local parts = {}
for i = 0, 999999 do
  parts[#parts + 1] = "piece" .. string.char(65 + i % 26)
end
local s = table.concat(parts)
print(#s .. " " .. string.find(s, "pieceZpieceA", 1, true))
