/ columns, rows, origin, title text, number, reward kind, template and picture, cell picture /
6 5 466 305 700 1 0
"Template\Cloth0v1.obj"
"Resource\Reward0.pic"
"Resource\BoardCell.pic"
/ cells, row by row: -1 empty, 0 target, 1 to 9 items /
-1 -1 2 2 3 -1
-1 -1 -1 -1 0 -1
3 -1 3 -1 -1 -1
-1 -1 0 -1 -1 -1
2 1 -1 -1 -1 -1
