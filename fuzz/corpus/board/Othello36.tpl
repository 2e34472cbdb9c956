/ columns, rows, origin, title text, number, reward kind, template and picture, cell picture /
12 10 322 185 706 37 0
"Template\Cloth0v5.obj"
"Resource\Reward36.pic"
"Resource\BoardCell.pic"
/ cells, row by row: -1 empty, 0 target, 1 to 9 items /
-1 2 -1 -1 -1 -1 8 -1 -1 -1 -1 -1
4 0 7 9 0 -1 -1 0 -1 -1 -1 8
-1 0 0 -1 7 -1 -1 0 0 1 -1 -1
-1 -1 -1 9 -1 3 -1 2 2 0 6 7
-1 -1 -1 0 0 0 1 -1 -1 0 -1 6
-1 9 0 0 -1 -1 4 -1 -1 -1 -1 -1
-1 6 -1 -1 -1 -1 -1 6 -1 9 4 -1
2 -1 -1 0 0 0 6 -1 -1 0 -1 -1
5 8 9 -1 -1 -1 -1 5 -1 0 -1 -1
-1 -1 -1 8 0 0 0 -1 -1 -1 -1 -1
