-- A numeric loop of 10 million steps.
local s = 0
local i = 0
while i < 10000000 do
  s = (s + i) % 1000003
  i = i + 1
end
print(s)
