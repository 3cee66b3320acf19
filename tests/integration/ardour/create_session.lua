-- Builds the test session in Ardour: one MIDI track made as Ardour makes it by default (strict
-- I/O) with Zel-88 as its instrument, a MIDI region of notes, a session range around it, a
-- program other than 0 selected and two parameters moved. Prints what Ardour shows for every
-- parameter: "param INDEX LOWER UPPER TOGGLED NAME".
local folder = assert(os.getenv("ZEL88_SESSION_FOLDER"))
local name = assert(os.getenv("ZEL88_SESSION_NAME"))
local program = assert(tonumber(os.getenv("ZEL88_PROGRAM")))
local moves = {}  -- "INDEX=VALUE,INDEX=VALUE"
for index, value in string.gmatch(assert(os.getenv("ZEL88_MOVES")), "(%d+)=([%d.]+)") do
  moves[#moves + 1] = {tonumber(index), tonumber(value)}
end
local rate = 48000
local length = 2 * rate  -- four beats at 120 BPM
local tail = rate // 2   -- the last note's release

AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session(folder, name, rate), "cannot create the session")

local info = ARDOUR.LuaAPI.new_plugin_info("Zel-88", ARDOUR.PluginType.LXVST)
assert(not info:isnil(), "Ardour does not list Zel-88")
local track = Session:new_midi_track(
    ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2),
    ARDOUR.config():get_strict_io(), info, nil, nil, 1, "Synth",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
assert(track:strict_io(), "the track is not strict I/O")
local instrument = track:the_instrument()
assert(not instrument:isnil(), "Zel-88 is not the track's instrument")

local plugin = instrument:to_insert():plugin(0)
for i = 0, plugin:parameter_count() - 1 do
  local _, out = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  local d = out[2]
  print(string.format("param %d %g %g %d %s", i, d.lower, d.upper, d.toggled and 1 or 0,
                      plugin:parameter_label(i)))
end

-- An empty MIDI region from the track (the Lua interface makes regions only this way), then
-- the notes: a chord, one note per beat.
local region = track:bounce_range(0, length, ARDOUR.InterThreadInfo(), instrument, false,
                                  "notes", false)
assert(not region:isnil(), "no MIDI region")
track:playlist():add_region(region, Temporal.timepos_t(0), 1, false, 0, 0, false)
local model = region:to_midiregion():midi_source(0):model()
local notes = model:new_note_diff_command("notes")
for beat, note in ipairs({48, 55, 60, 64}) do
  notes:add(ARDOUR.LuaAPI.new_noteptr(1, Temporal.Beats(beat - 1, 0), Temporal.Beats(0, 1600),
                                      note, 100))
end
model:apply_command(Session, notes)
Session:locations():add_range(Temporal.timepos_t(0), Temporal.timepos_t(length + tail))

local preset = plugin:preset_by_uri(string.format("VST:%d:%04d", info.unique_id, program))
assert(preset, "no preset for the program")
assert(plugin:load_preset(preset), "the program was not selected")
for _, move in ipairs(moves) do
  assert(ARDOUR.LuaAPI.set_processor_param(instrument, move[1], move[2]), "cannot move")
end

Session:save_state("", false, false, false, false, false)
close_session()

-- The interface cannot mark the session range: the range made above becomes it in the file.
local file = folder .. "/" .. name .. ".ardour"
local text = assert(io.open(file)):read("a")
local marked, count = text:gsub('flags="IsRangeMarker"', 'flags="IsSessionRange"', 1)
assert(count == 1, "no range to mark")
local out = assert(io.open(file, "w"))
out:write(marked)
out:close()
