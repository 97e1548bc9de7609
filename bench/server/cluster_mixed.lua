-- wrk script: the players of cluster_load.py without Python's cost, for the scaling figures. Run
-- with as many wrk threads as connections (-t N -c N): each thread is one player on one keep-alive
-- connection, so a reply always belongs to the request before it. The player logs in first, then
-- plays the same mixed routes in the same shares (reads, battles, purchases, videos, mail).
--
--   wrk -t 200 -c 200 -d 20s -s cluster_mixed.lua https://127.0.0.1:18443 -- /test RUN

local prefix, run = "/test", tostring(os.time())
local threads, counter = {}, 0

local report = "&mapId=1&heroId=1&heroLv=1&killNum=0&partnerList=%5B%5D&skillSum=0&wispDic=%7B%7D"
    .. "&passDic=%7B%7D&propDic=%7B%7D&canDesDic=%7B%7D&enemyDic=%7B%7D&isKillBoss=0"
local nicknames = { "%E9%98%BF%E6%96%A9", "%E5%89%91%E5%AE%A2", "%E6%B8%B8%E4%BE%A0" }

function setup(thread)
    counter = counter + 1
    thread:set("player", counter)
    table.insert(threads, thread)
end

-- Per thread (each has its own Lua state).
local uid, auth, battle, started, pending = nil, nil, nil, 0, nil
ok, refused, failed, lost, logins = 0, 0, 0, 0, 0

function init(args)
    prefix = args[1] or prefix
    run = args[2] or run
    math.randomseed(player * 7919 + os.time())
end

local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }

local function post(route, body)
    local headers = { ["Content-Type"] = "application/x-www-form-urlencoded", ["Authorization"] = auth }
    return wrk.format("POST", prefix .. route, headers, body)
end

local function get(route)
    return wrk.format("GET", prefix .. route .. "?uid=" .. uid, { ["Authorization"] = auth })
end

function request()
    -- A request whose reply never came (the connection was lost): its battle is forgotten. A login
    -- is not counted: wrk builds one request on the first thread to check the script, never sent.
    if pending ~= nil and pending ~= "login" then
        lost = lost + 1
        if pending == "start" or pending == "end" then battle = nil end
    end
    if uid == nil then
        pending = "login"
        return wrk.format("POST", prefix .. "/openapi/auth/login/qelvo/GameLogin", form,
            "open_id=wrk-" .. run .. "-device-" .. string.format("%06d", player) .. "&token=load")
    end
    local u = "uid=" .. uid
    local pick = math.random()
    pending = "other"
    if pick < 0.30 then
        return get("/openapi/player/role")
    elseif pick < 0.40 then
        return get("/openapi/player/headImage")
    elseif pick < 0.48 then
        return get("/openapi/ranking/moneyRankingList")
    elseif pick < 0.55 then
        return get("/openapi/mail/mailList")
    elseif pick < 0.80 then
        if battle == nil then
            pending = "start"
            return post("/openapi/battle/startBattle", u)
        end
        pending = "end"
        local live = math.max(1, os.time() - started)
        return post("/openapi/battle/endBattle",
            u .. "&liveTime=" .. live .. "&money=5&battleId=" .. battle .. report)
    elseif pick < 0.86 then
        return post("/openapi/player/buyHeadImage", u .. "&headImageId=" .. math.random(2, 6))
    elseif pick < 0.91 then
        return post("/openapi/player/advertisement", u .. "&adId=" .. math.random(1, 3))
    elseif pick < 0.95 then
        return post("/openapi/mail/getAllReward", u)
    end
    return post("/openapi/player/setNickname", u .. "&nickname=" .. nicknames[math.random(1, 3)])
end

function response(status, headers, body)
    local kind = pending
    pending = nil
    local good = status == 200 and body:find('"code":0', 1, true) ~= nil
    if status ~= 200 then
        failed = failed + 1
    elseif good then
        ok = ok + 1
    else
        refused = refused + 1
    end
    if kind == "login" and good then
        uid = body:match('"uid":"?(%d+)')
        local token = body:match('"token":"([^"]+)"')
        if uid and token then
            auth = "Bearer " .. token
            logins = logins + 1
        else
            uid = nil
        end
    elseif kind == "start" then
        battle = good and body:match('"battleId":"?(%d+)') or nil
        started = os.time()
    elseif kind == "end" then
        battle = nil
    end
end

function done(summary, latency, requests)
    local t = { ok = 0, refused = 0, failed = 0, lost = 0, logins = 0 }
    for _, thread in ipairs(threads) do
        for k, _ in pairs(t) do t[k] = t[k] + (thread:get(k) or 0) end
    end
    local e = summary.errors
    local seconds = summary.duration / 1e6
    local text = string.format(
        '{"seconds": %.1f, "requests": %d, "rps": %.1f, "p50_ms": %.2f, "p90_ms": %.2f, "p99_ms": %.2f, '
        .. '"ok": %d, "refused": %d, "http_errors": %d, "lost": %d, "logins": %d, "players": %d, '
        .. '"socket_errors": {"connect": %d, "read": %d, "write": %d, "timeout": %d}}',
        seconds, summary.requests, summary.requests / seconds, latency:percentile(50) / 1000,
        latency:percentile(90) / 1000, latency:percentile(99) / 1000, t.ok, t.refused, t.failed, t.lost,
        t.logins, #threads, e.connect, e.read, e.write, e.timeout)
    print(text)
end
