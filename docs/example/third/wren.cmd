; Wren's commands and command state: Kestra's, with the Heel Reaper added.
;
; Buttons: x light punch, y strong punch, a light kick, b strong kick (player 1: Q W A S).
; Forward twice runs, back twice hops back; up in the air jumps again.
;   Gale Kick      down, down-forward, forward + a or b   (b: farther, knocks down)
;   Rising Talon   forward, down, down-forward + x or y   (y: higher, two hits)
;   Throw          forward or back + y, close to a standing opponent
;   Heel Reaper    down, down-back, back + b   (a sliding step into a spinning heel kick)
; Light attacks chain into strong ones and into the specials when they connect.

;-- Specials. A move may be entered with its button on the last direction or just after it.
[command]
name = "gale_a"
command = D, DF, F, a
time = 18

[command]
name = "gale_a"
command = D, DF, F+a
time = 18

[command]
name = "gale_b"
command = D, DF, F, b
time = 18

[command]
name = "gale_b"
command = D, DF, F+b
time = 18

[command]
name = "talon_x"
command = F, D, DF, x
time = 20

[command]
name = "talon_x"
command = F, D, DF+x
time = 20

[command]
name = "talon_y"
command = F, D, DF, y
time = 20

[command]
name = "talon_y"
command = F, D, DF+y
time = 20

[command]
name = "reaper"
command = D, DB, B, b
time = 20

;-- Movement.
[command]
name = "FF"
command = F, F
time = 10

[command]
name = "BB"
command = B, B
time = 10

;-- Buttons.
[command]
name = "x"
command = x
time = 1

[command]
name = "y"
command = y
time = 1

[command]
name = "a"
command = a
time = 1

[command]
name = "b"
command = b
time = 1

; Breaking a fall in the air.
[command]
name = "recovery"
command = x
time = 1

[command]
name = "recovery"
command = a
time = 1

;-- Held directions: the engine walks, crouches, jumps and guards by these.
[command]
name = "holdfwd"
command = /$F
time = 1

[command]
name = "holdback"
command = /$B
time = 1

[command]
name = "holdup"
command = /$U
time = 1

[command]
name = "holddown"
command = /$D
time = 1

[Statedef -1]

;-- Specials first: a motion that ends with a button wins over the button alone. The VarSet
;-- before each special remembers which button it was (var 1: 1 for the strong one).
[State -1, Heel Reaper]
type = ChangeState
value = 1200
triggerall = Command = "reaper"
trigger1 = StateType != A && Ctrl

[State -1, Rising Talon: strength]
type = VarSet
triggerall = Command = "talon_x" || Command = "talon_y"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]
v = 1
value = Command = "talon_y"

[State -1, Rising Talon]
type = ChangeState
value = 1100
triggerall = Command = "talon_x" || Command = "talon_y"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]

[State -1, Gale Kick: strength]
type = VarSet
triggerall = Command = "gale_a" || Command = "gale_b"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]
v = 1
value = Command = "gale_b"

[State -1, Gale Kick]
type = ChangeState
value = 1000
triggerall = Command = "gale_a" || Command = "gale_b"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]

;-- The throw: close to an opponent standing or crouching on the ground, not being hit.
[State -1, throw]
type = ChangeState
value = 800
triggerall = Command = "y" && (Command = "holdfwd" || Command = "holdback")
triggerall = StateType = S && Ctrl
trigger1 = P2BodyDist X < 10 && P2StateType != A && P2StateType != L && P2MoveType != H

;-- Running and hopping back.
[State -1, run]
type = ChangeState
value = 100
triggerall = Command = "FF"
trigger1 = StateType = S && Ctrl

[State -1, hop back]
type = ChangeState
value = 105
triggerall = Command = "BB"
trigger1 = StateType = S && Ctrl

;-- Standing attacks.
[State -1, standing strong punch]
type = ChangeState
value = 210
triggerall = Command = "y" && Command != "holddown"
trigger1 = StateType = S && Ctrl
trigger2 = (StateNo = 200 || StateNo = 230) && MoveContact

[State -1, standing strong kick]
type = ChangeState
value = 240
triggerall = Command = "b" && Command != "holddown"
trigger1 = StateType = S && Ctrl
trigger2 = (StateNo = 200 || StateNo = 230) && MoveContact

[State -1, standing light punch]
type = ChangeState
value = 200
triggerall = Command = "x" && Command != "holddown"
trigger1 = StateType = S && Ctrl
trigger2 = StateNo = 200 && MoveContact && Time >= 7

[State -1, standing light kick]
type = ChangeState
value = 230
triggerall = Command = "a" && Command != "holddown"
trigger1 = StateType = S && Ctrl
trigger2 = StateNo = 200 && MoveContact

;-- Crouching attacks.
[State -1, crouching strong punch]
type = ChangeState
value = 410
triggerall = Command = "y" && Command = "holddown"
trigger1 = StateType != A && Ctrl
trigger2 = (StateNo = 400 || StateNo = 430) && MoveContact

[State -1, crouching strong kick]
type = ChangeState
value = 440
triggerall = Command = "b" && Command = "holddown"
trigger1 = StateType != A && Ctrl
trigger2 = (StateNo = 400 || StateNo = 430) && MoveContact

[State -1, crouching light punch]
type = ChangeState
value = 400
triggerall = Command = "x" && Command = "holddown"
trigger1 = StateType != A && Ctrl
trigger2 = StateNo = 400 && MoveContact && Time >= 6

[State -1, crouching light kick]
type = ChangeState
value = 430
triggerall = Command = "a" && Command = "holddown"
trigger1 = StateType != A && Ctrl

;-- Air attacks: one per jump (they end without control).
[State -1, air strong punch]
type = ChangeState
value = 610
triggerall = Command = "y"
trigger1 = StateType = A && Ctrl

[State -1, air strong kick]
type = ChangeState
value = 640
triggerall = Command = "b"
trigger1 = StateType = A && Ctrl

[State -1, air light punch]
type = ChangeState
value = 600
triggerall = Command = "x"
trigger1 = StateType = A && Ctrl

[State -1, air light kick]
type = ChangeState
value = 630
triggerall = Command = "a"
trigger1 = StateType = A && Ctrl
