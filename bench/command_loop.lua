-- The loops of bench_command_loop in lua, for comparison, counted as the
-- same statements a pass as bench/command_loop.py counts them; the variables
-- are globals, looked up by name as the command language's are. Prints the
-- median of several runs of each. scripts/bench runs it after
-- bench_command_loop when lua5.4 is there.
local function count_loop(passes)
  I = 0
  while true do
    I = I + 1
    if I < passes then goto continue end
    break
    ::continue::
  end
  return I
end

local function step()
  S = S + I
end

local function gosub_loop(passes)
  I = 0
  S = 0
  while true do
    I = I + 1
    step()
    if I < passes then goto continue end
    break
    ::continue::
  end
  return I
end

local function text_loop(passes)
  I = 0
  N = 0
  while true do
    I = I + 1
    T = "item " .. tostring(I)
    N = N + #T
    if I < passes then goto continue end
    break
    ::continue::
  end
  return I
end

local loops = {
  {"global", count_loop, 4, {20000, 1000000, 10000000}},
  {"gosub", gosub_loop, 7, {1000000}},
  {"text", text_loop, 6, {1000000}},
}
print(string.format("%-32s%12s%14s%16s", "lua5.4 loop", "ms/run", "s/pass", "statements/s"))
for _, entry in ipairs(loops) do
  local name, loop, statements, counts = entry[1], entry[2], entry[3], entry[4]
  for _, passes in ipairs(counts) do
    local times = {}
    for run = 1, 5 do
      local start = os.clock()
      if loop(passes) ~= passes then error("the loop did not run to its end") end
      times[run] = os.clock() - start
    end
    table.sort(times)
    local t = times[3]
    print(string.format("%-32s%12.2f%14.3e%16.4g", "lua5.4/" .. name .. "/" .. passes, t * 1e3, t / passes,
                        statements * passes / t))
  end
end
