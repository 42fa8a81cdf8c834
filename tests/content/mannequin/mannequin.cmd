; The Mannequin's commands and command state. Buttons: a jab, b uppercut (launches),
; c sweep (trips). Forward twice runs, back twice hops back.

[command]
name = "FF"
command = F, F
time = 10

[command]
name = "BB"
command = B, B
time = 10

[command]
name = "a"
command = a
time = 1

[command]
name = "b"
command = b
time = 1

[command]
name = "c"
command = c
time = 1

[command]
name = "recovery"
command = a
time = 1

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

[State -1, jab]
type = ChangeState
value = 200
triggerall = Command = "a"
trigger1 = StateType = S && Ctrl

[State -1, uppercut]
type = ChangeState
value = 210
triggerall = Command = "b"
trigger1 = StateType != A && Ctrl

[State -1, sweep]
type = ChangeState
value = 220
triggerall = Command = "c"
trigger1 = StateType != A && Ctrl
