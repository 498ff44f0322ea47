-- The peers benchmark's screens in LÖVE, built like the Velquor ones:
--   title: a background, a logo and a blinking prompt (CPU while it blinks);
--   story: background, character, ten interface pictures and 120 Japanese
--          letters, drawn as fast as possible; PEERS_FRAMES frames, then the
--          wall and CPU milliseconds per frame go to PEERS_OUT and LÖVE quits.
-- The pictures come from PEERS_PICTURES (made by run-peers), the font from PEERS_FONT.

local mode = os.getenv("PEERS_MODE") or "title"
local dir = os.getenv("PEERS_PICTURES") or "."
local frames = tonumber(os.getenv("PEERS_FRAMES") or "600")
local out = os.getenv("PEERS_OUT")

local function picture(name)
    local file = assert(io.open(dir .. "/" .. name, "rb"))
    local data = file:read("*a")
    file:close()
    return love.graphics.newImage(love.filesystem.newFileData(data, name))
end

local bg, character, logo, prompt, font
local ui = {}
local uiPlaces = {}
local letters
local drawn = 0
local wallStart, cpuStart

function love.load()
    bg = picture("background.png")
    logo = picture("logo.png")
    prompt = picture("prompt.png")
    character = picture("character.png")
    for i = 1, 10 do
        ui[i] = picture(string.format("ui%02d.png", i))
        uiPlaces[i] = {60 + 55 * (i - 1), i == 1 and 900 or 40}
    end
    local fontFile = assert(io.open(os.getenv("PEERS_FONT"), "rb"))
    local fontData = fontFile:read("*a")
    fontFile:close()
    font = love.graphics.newFont(love.filesystem.newFileData(fontData, "font.ttf"), 24)
    letters = os.getenv("PEERS_TEXT") or ""
    local name, version, vendor, device = love.graphics.getRendererInfo()
    print("peers-renderer: " .. name .. " " .. version .. " on " .. device)
end

function love.draw()
    love.graphics.setColor(1, 1, 1, 1)
    love.graphics.draw(bg, 0, 0)
    if mode == "title" then
        love.graphics.draw(logo, 80, 260)
        local t = love.timer.getTime()
        love.graphics.setColor(1, 1, 1, 0.6 + 0.4 * math.sin(t * math.pi * 2))
        love.graphics.draw(prompt, 170, 900)
        return
    end
    love.graphics.draw(character, 110, 316)
    for i = 1, 10 do
        if i == 1 then
            love.graphics.setColor(1, 1, 1, 220 / 255)
            love.graphics.draw(ui[i], uiPlaces[i][1], uiPlaces[i][2], 0, 2.4, 2.0)
            love.graphics.setColor(1, 1, 1, 1)
        else
            love.graphics.draw(ui[i], uiPlaces[i][1], uiPlaces[i][2])
        end
    end
    love.graphics.setFont(font)
    love.graphics.printf(letters, 35, 876, 580)
end

function love.update()
    if mode ~= "story" then
        return
    end
    drawn = drawn + 1
    if drawn == 30 then
        wallStart = love.timer.getTime()
        cpuStart = os.clock()
    elseif drawn == 30 + frames then
        local wall = (love.timer.getTime() - wallStart) * 1000 / frames
        local cpu = (os.clock() - cpuStart) * 1000 / frames
        if out then
            local file = assert(io.open(out, "w"))
            file:write(string.format("%.3f %.3f\n", wall, cpu))
            file:close()
        end
        love.event.quit()
    end
end

-- Our own loop in both modes. At the title, frames are paced at Velquor's own
-- rate (PEERS_FPS, 30 a second) as vertical sync would pace them on a display
-- (Xvfb has none, and LÖVE would otherwise draw flat out). The story is drawn
-- as fast as it can be: LÖVE's default loop would sleep 1 ms after every
-- frame, which is not drawing time.
local fps = tonumber(os.getenv("PEERS_FPS") or "30")
local nextFrame = 0
function love.run()
    love.load()
    love.timer.step()
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then
                return 0
            end
        end
        love.update(love.timer.step())
        love.graphics.origin()
        love.graphics.clear(0, 0, 0)
        love.draw()
        love.graphics.present()
        if mode == "title" then
            local now = love.timer.getTime()
            nextFrame = math.max(nextFrame + 1 / fps, now)
            love.timer.sleep(nextFrame - now)
        end
    end
end
