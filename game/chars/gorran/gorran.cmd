; Gorran's commands and command state.
;
; Buttons: x light punch, y strong punch, a light kick, b strong kick (player 1: Q W A S).
; Forward twice charges, back twice hops back.
;   Mountain Drop  forward, down-forward, down, down-back, back + x or y   (a grab from afar)
;   Bull Rush      down, down-back, back + x or y      (y: faster, knocks down)
;   Quake Stomp    down, down + a or b                 (a shockwave along the floor; guard low)
;   Throw          forward or back + y, close to a standing opponent
; His light attacks lead into the strong ones when they connect.

;-- Specials. The Mountain Drop's motion contains the Bull Rush's: it is tested first.
[command]
name = "drop_x"
command = F, DF, D, DB, B, x
time = 30

[command]
name = "drop_x"
command = F, DF, D, DB, B+x
time = 30

[command]
name = "drop_y"
command = F, DF, D, DB, B, y
time = 30

[command]
name = "drop_y"
command = F, DF, D, DB, B+y
time = 30

[command]
name = "rush_x"
command = D, DB, B, x
time = 18

[command]
name = "rush_x"
command = D, DB, B+x
time = 18

[command]
name = "rush_y"
command = D, DB, B, y
time = 18

[command]
name = "rush_y"
command = D, DB, B+y
time = 18

[command]
name = "quake_a"
command = D, D, a
time = 18

[command]
name = "quake_a"
command = D, D+a
time = 18

[command]
name = "quake_b"
command = D, D, b
time = 18

[command]
name = "quake_b"
command = D, D+b
time = 18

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

;-- Specials first. The VarSet before each remembers the button (var 1: 1 for the strong one).
[State -1, Mountain Drop]
type = ChangeState
value = 1100
triggerall = Command = "drop_x" || Command = "drop_y"
trigger1 = StateType = S && Ctrl

[State -1, Bull Rush: strength]
type = VarSet
triggerall = Command = "rush_x" || Command = "rush_y"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]
v = 1
value = Command = "rush_y"

[State -1, Bull Rush]
type = ChangeState
value = 1000
triggerall = Command = "rush_x" || Command = "rush_y"
trigger1 = StateType != A && Ctrl
trigger2 = MoveContact && StateNo = [200,440]

[State -1, Quake Stomp: strength]
type = VarSet
triggerall = Command = "quake_a" || Command = "quake_b"
trigger1 = StateType != A && Ctrl
v = 1
value = Command = "quake_b"

[State -1, Quake Stomp]
type = ChangeState
value = 1200
triggerall = Command = "quake_a" || Command = "quake_b"
trigger1 = StateType != A && Ctrl

;-- The throw: close to an opponent standing or crouching on the ground, not being hit.
[State -1, throw]
type = ChangeState
value = 800
triggerall = Command = "y" && (Command = "holdfwd" || Command = "holdback")
triggerall = StateType = S && Ctrl
trigger1 = P2BodyDist X < 14 && P2StateType != A && P2StateType != L && P2MoveType != H

;-- Charging and hopping back.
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
trigger2 = StateNo = 200 && MoveContact

[State -1, standing strong kick]
type = ChangeState
value = 240
triggerall = Command = "b" && Command != "holddown"
trigger1 = StateType = S && Ctrl
trigger2 = StateNo = 230 && MoveContact

[State -1, standing light punch]
type = ChangeState
value = 200
triggerall = Command = "x" && Command != "holddown"
trigger1 = StateType = S && Ctrl

[State -1, standing light kick]
type = ChangeState
value = 230
triggerall = Command = "a" && Command != "holddown"
trigger1 = StateType = S && Ctrl

;-- Crouching attacks.
[State -1, crouching strong punch]
type = ChangeState
value = 410
triggerall = Command = "y" && Command = "holddown"
trigger1 = StateType != A && Ctrl
trigger2 = StateNo = 400 && MoveContact

[State -1, crouching strong kick]
type = ChangeState
value = 440
triggerall = Command = "b" && Command = "holddown"
trigger1 = StateType != A && Ctrl
trigger2 = StateNo = 430 && MoveContact

[State -1, crouching light punch]
type = ChangeState
value = 400
triggerall = Command = "x" && Command = "holddown"
trigger1 = StateType != A && Ctrl

[State -1, crouching light kick]
type = ChangeState
value = 430
triggerall = Command = "a" && Command = "holddown"
trigger1 = StateType != A && Ctrl

;-- Air attacks: one per jump.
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
