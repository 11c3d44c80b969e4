-- 200 000 records, each a small table with a numeric key, sorted by the key.
local g = {}
for i = 0, 199999 do
  g[#g + 1] = {key = (i * 7919) % 200003, i = i}
end
table.sort(g, function(a, b) return a.key < b.key end)
print(g[1].key .. " " .. #g)
