-- Reopens the test session, prints the values of Zel-88's parameters as "value INDEX VALUE"
-- and saves the session again as the snapshot "reopened".
local folder = assert(os.getenv("ZEL88_SESSION_FOLDER"))
local name = assert(os.getenv("ZEL88_SESSION_NAME"))

AudioEngine:set_backend("None (Dummy)", "", "")
assert(load_session(folder, name), "cannot open the session")
assert(Session:locations():session_range_location(), "no session range")
local instrument = Session:route_by_name("Synth"):to_track():the_instrument()
assert(not instrument:isnil(), "Zel-88 is not the track's instrument")
local plugin = instrument:to_insert():plugin(0)
for i = 0, plugin:parameter_count() - 1 do
  local value = ARDOUR.LuaAPI.get_processor_param(instrument, i, false)
  print(string.format("value %d %.6f", i, value))
end
Session:save_state("reopened", false, false, false, false, false)
close_session()
