// The symbol boards of the mini-game ("Template\Othello0.tpl" on): each a
// grid of item symbols with target cells (symbol 0) that the player turns by
// placing items where they close off runs, a title, a number and a garment
// design as its reward. The boards are built from a seed, and a player that
// searches the placements plays each one with the items the campaign hands
// out before it; a board that cannot be completed that way fails the build.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/draw/Drawing.h"

namespace contentgen::boards {

inline constexpr int kBoardCount = 37;
inline constexpr int kItemKinds = 10;   ///< symbol 0 (the target) and items 1 to 9
inline constexpr int kCellSize = 48;    ///< the symbol and cell pictures' size
inline constexpr int kFirstTitleText = 700;  ///< board b's title is text 700 + b % 10
inline constexpr int kTitleTexts = 10;
inline constexpr const char* kCellPicture = "Resource\\BoardCell.pic";

/// Item counts by symbol 0 to 9 (the profile's counters).
using Items = std::array<int, kItemKinds>;

/// One placement: a symbol at a cell.
struct Move {
    int symbol;
    int column;
    int row;
};

/// A board: its cells row by row (-1 empty, n >= 0 symbol n) and the
/// values of its file.
struct Board {
    int columns = 0;
    int rows = 0;
    float originX = 0.0f;
    float originY = 0.0f;
    int titleText = 0;
    int number = 0;
    int rewardKind = 0;
    std::string rewardTemplate;
    std::string rewardPicture;
    std::string cellPicture = kCellPicture;
    std::vector<int> cells;

    int At(int column, int row) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
};

/// "Template\Othello<n>.tpl".
std::string BoardFile(int n);
/// The item picture of symbol n: "Resource\item<n>.pic".
std::string ItemPicture(int n);
/// The reward garment of board n: its kind and design (1 on), and the game
/// paths of its template, sprites and reward picture.
int RewardKind(int n);
int RewardDesign(int n);
std::string RewardTemplate(int n);
std::string RewardSprite(int n);
std::string RewardIconSprite(int n);
std::string RewardPicture(int n);

/// The campaign's boards, board 0 first, built once.
const std::vector<Board>& Boards();
/// The items each board needs, as the campaign should give them.
Items ItemsNeeded(int n);

/// The board file's text (ANSI, the game's token syntax).
std::string BoardText(const Board& board);
/// Reads a board file's text by the game's rules; false, with a message,
/// when it breaks them (sizes 1 to 64, symbols 0 to 9, a target cell, a
/// reward kind 0 to 8, a reward path shorter than 512, every token there).
bool ParseBoard(const std::string& text, Board& board, std::string& problem);

/// Places symbol at (column, row) by the game's rule: the cell must be on
/// the board and empty, and the symbol must close off at least one run of
/// other symbols in one of the eight directions; the runs it closes become
/// the symbol. False, and the board unchanged, when refused.
bool Place(Board& board, int symbol, int column, int row);
/// True when no cell holds the target.
bool IsComplete(const Board& board);
/// The level's bonus kinds for a player who has won the given number of
/// boards: its bonus items are of kinds 1 to that number less one.
int BonusKinds(int boardsWon);

/// Searches a way to complete the board with the items given (each
/// placement spends one item of its symbol); the moves, or nothing when the
/// search finds none within its bound.
bool Solve(const Board& board, const Items& items, std::vector<Move>& moves);

/// Symbol n's picture and the cell under every symbol, each kCellSize square.
void PaintItem(draw::Drawing& d, int n);
void PaintCell(draw::Drawing& d);

/// Writes every board file, the item and cell pictures and the reward
/// pictures into root; false on failure.
bool WriteBoardFiles(const std::string& root);

/// Every problem with the board files below root, one message each: each
/// reads by the rules, names files that exist, has no target in a corner,
/// stands right of the item column and above the buttons (x 200 to 1024,
/// y to 700) and can be completed with the items the given gifts of the
/// levels before it provide (budgets[b] for board b), of the kinds a player
/// can own by then (the bonus items' kinds and the kinds given so far).
std::vector<std::string> CheckBoards(const std::string& root, const std::vector<Items>& budgets);

}  // namespace contentgen::boards
