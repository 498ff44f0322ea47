-- The peers benchmark's LÖVE side: a window of the phone's design size.
function love.conf(t)
    t.identity = "velquor-peers"
    t.window.title = "peers: LÖVE"
    t.window.width = 640
    t.window.height = 1136
    -- The story measurement draws as fast as it can; the title keeps LÖVE's default pacing.
    t.window.vsync = (os.getenv("PEERS_MODE") or "title") == "title" and 1 or 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
